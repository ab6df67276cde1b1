// Containers and errors shared by Vexl and its filter modules. Both sides grow and free
// each other's containers, so storage comes from operator new/delete and realloc/free only.
#pragma once

#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace gen {

class genlib_error {};

// Thrown by value for a guarded access at or past the count.
class genlib_out_of_range : public genlib_error {
 public:
  genlib_out_of_range(int index, int count) : index(index), count(count) {}
  int index;
  int count;
};

class base_array {
 public:
  virtual ~base_array() = default;
  base_array(const base_array&) = delete;
  base_array& operator=(const base_array&) = delete;

  unsigned GetCount() const { return m_count; }
  unsigned GetCapacity() const { return m_capacity; }
  int GetGrowStep() const { return m_growStep; }

 protected:
  base_array() = default;
  void CheckIndex(unsigned index) const {
    if (index >= m_count) throw genlib_out_of_range(static_cast<int>(index), static_cast<int>(m_count));
  }
  unsigned GrowTarget() const { return m_capacity + static_cast<unsigned>(m_growStep); }

  unsigned m_count = 0;
  unsigned m_capacity = 0;
  int m_initialSize = 64;
  int m_growStep = 32;
};

// Elements live in one array-new block; every slot of the capacity is constructed.
template <class T>
class array : public base_array {
 public:
  using FindTest = int (*)(T* element, void* arg);

  array() { Reserve(static_cast<unsigned>(m_initialSize)); }
  ~array() override { delete[] m_data; }

  // Index of the first element for which test returns 0, or -1.
  virtual int Find(void* arg, FindTest test) {
    for (unsigned i = 0; i < m_count; ++i)
      if (test(&m_data[i], arg) == 0) return static_cast<int>(i);
    return -1;
  }

  T& operator[](unsigned index) {
    CheckIndex(index);
    return m_data[index];
  }
  const T& operator[](unsigned index) const {
    CheckIndex(index);
    return m_data[index];
  }
  T* GetData() { return m_data; }
  const T* GetData() const { return m_data; }

  // Appends by move; a full array grows by its grow step.
  T& Add(T&& value) {
    if (m_count == m_capacity) Reserve(GrowTarget());
    m_data[m_count] = std::move(value);
    return m_data[m_count++];
  }
  T& Add(const T& value) {
    T copy(value);
    return Add(std::move(copy));
  }

  // More than the capacity moves the elements into a new block (a moved element keeps
  // what it owns); less than the count lowers the count.
  void Reserve(unsigned capacity) {
    if (capacity > m_capacity) {
      T* block = new T[capacity]();
      for (unsigned i = 0; i < m_count; ++i) block[i] = std::move(m_data[i]);
      delete[] m_data;
      m_data = block;
      m_capacity = capacity;
    } else if (capacity < m_count) {
      m_count = capacity;
    }
  }

 protected:
  T* m_data = nullptr;
};

// Text with its terminating NUL counted: length L has count L + 1, empty has count 0.
template <class C>
class basic_string : public array<C> {
 public:
  basic_string() = default;
  explicit basic_string(const C* text, int length = -1) { Assign(text, length); }

  // An empty or null text leaves the string unchanged; NUL bytes inside are kept.
  void Assign(const C* text, int length = -1) {
    if (!text) return;
    size_t n = length < 0 ? std::strlen(text) : static_cast<size_t>(length);
    if (n == 0) return;
    if (this->m_capacity < n + 1) this->Reserve(static_cast<unsigned>(n + 1));
    std::memcpy(this->m_data, text, n * sizeof(C));
    this->m_data[n] = C();
    this->m_count = static_cast<unsigned>(n + 1);
  }
  void Empty() { this->m_count = 0; }
  unsigned Length() const { return this->m_count ? this->m_count - 1 : 0; }
  const C* c_str() const {
    static const C empty[1] = {};
    return this->m_count ? this->m_data : empty;
  }
};

// Item pointers in a block from realloc; an owning array deletes its items.
template <class T>
class array_ptr : public base_array {
 public:
  using FindTest = int (*)(T* item, void* arg);

  array_ptr() { Reserve(static_cast<unsigned>(m_initialSize)); }
  ~array_ptr() override {
    if (m_owning) DeleteFrom(0);
    std::free(m_items);
  }

  virtual int Find(void* arg, FindTest test) {
    for (unsigned i = 0; i < m_count; ++i)
      if (test(m_items[i], arg) == 0) return static_cast<int>(i);
    return -1;
  }

  T*& operator[](unsigned index) {
    CheckIndex(index);
    return m_items[index];
  }
  T* const& operator[](unsigned index) const {
    CheckIndex(index);
    return m_items[index];
  }

  void Add(T* item) {
    if (m_count == m_capacity) Reserve(GrowTarget());
    m_items[m_count++] = item;
  }

  void Reserve(unsigned capacity) {
    if (capacity > m_capacity) {
      void* block = std::realloc(m_items, sizeof(T*) * capacity);
      if (!block) throw std::bad_alloc();
      m_items = static_cast<T**>(block);
      for (unsigned i = m_capacity; i < capacity; ++i) m_items[i] = nullptr;
      m_capacity = capacity;
    } else if (capacity < m_count) {
      if (m_owning) DeleteFrom(capacity);
      m_count = capacity;
    }
  }

  // Deletes (when owning) and drops every item.
  void RemoveAll() { Reserve(0); }
  void Swap(unsigned a, unsigned b) { std::swap((*this)[a], (*this)[b]); }
  bool IsOwning() const { return m_owning != 0; }
  void SetOwning(bool owning) { m_owning = owning; }

 private:
  void DeleteFrom(unsigned first) {
    for (unsigned i = first; i < m_count; ++i) {
      delete m_items[i];
      m_items[i] = nullptr;
    }
  }

  unsigned char m_owning = 1;
  T** m_items = nullptr;
};

}  // namespace gen
