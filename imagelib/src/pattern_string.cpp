#include "imagelib/pattern_string.h"

#include <cstring>

namespace glib {
namespace {

// Results of the matcher's routines.
enum Result { kMatched = 0, kPartial = 1, kNoData = 2, kMismatch = 3, kBareStar = 4, kMatchedAtEnd = 5 };

bool IsSuccess(int r) { return r == kMatched || r == kMatchedAtEnd; }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsUpper(unsigned char c) { return c >= 'A' && c <= 'Z'; }
bool IsLower(unsigned char c) { return c >= 'a' && c <= 'z'; }
bool IsLetter(unsigned char c) { return IsUpper(c) || IsLower(c); }
unsigned char Fold(unsigned char c) { return IsUpper(c) ? static_cast<unsigned char>(c + 32) : c; }

// Works on pattern positions p and data positions q; every read of either is bounded.
class Matcher {
 public:
  Matcher(const unsigned char* pattern, int length, const unsigned char* data, int n)
      : m_pat(pattern), m_len(length), m_data(data), m_n(n) {}

  int Run(int& q) {
    int p = 0;
    return Alternatives(m_len, p, q);
  }

 private:
  unsigned char At(int p) const { return p < m_len ? m_pat[p] : 0; }

  // Moves past one element: a starred element, a bracket group, an escape or one byte.
  int SkipElement(int end, int p) const {
    if (p >= end) return end;
    unsigned char c = m_pat[p];
    if (c == '*') {
      ++p;
      while (p < end && IsDigit(m_pat[p])) ++p;
      return SkipElement(end, p);
    }
    if (c == '[' || c == '{') {
      int depth = 0;
      while (p < end) {
        unsigned char k = m_pat[p];
        if (k == '\\' || k == '~') {
          p += 2;
          continue;
        }
        if (k == '[' || k == '{') ++depth;
        if (k == ']' || k == '}') --depth;
        ++p;
        if (depth == 0) break;
      }
      return p < end ? p : end;
    }
    if (c == '\\' || c == '~') return p + 2 < end ? p + 2 : end;
    return p + 1;
  }

  // Tests a one-byte element against data byte q.
  bool TestByte(int end, int p, unsigned char d) const {
    unsigned char c = m_pat[p];
    switch (c) {
      case '#': return IsDigit(d);
      case '@': return IsLetter(d);
      case 'A': return IsUpper(d);
      case 'a': return IsLower(d);
      case '?': return true;
      case '~': return p + 1 < end && m_pat[p + 1] != d;
      case '\\': return p + 1 < end && Fold(m_pat[p + 1]) == Fold(d);
      default: return Fold(c) == Fold(d);
    }
  }

  int MatchSequence(int end, int& p, int& q) {
    int d = kNoData;
    if (p >= end) return kMatched;
    for (;;) {
      unsigned char c = m_pat[p];
      if (c == ',') return kMatched;
      if (q >= m_n) return AtEnd(end, p, d);
      if (c == '*' || c == '{') {
        int r = c == '*' ? Star(end, p, q) : Group(p, q);
        if (!IsSuccess(r)) return r;
      } else if (c == '[') {
        if (Group(p, q) == kPartial) return kPartial;
      } else {
        if (!TestByte(end, p, m_data[q])) return kMismatch;
        ++q;
        p = SkipElement(end, p);
      }
      d = kPartial;
      if (p >= end) return kMatched;
    }
  }

  // The data ran out at p: only optional parts may remain.
  int AtEnd(int end, int p, int d) const {
    if (d == kNoData) return kNoData;
    while (p < end && m_pat[p] != ',') {
      unsigned char c = m_pat[p];
      bool bareStar = c == '*' && !IsDigit(At(p + 1));
      if (c != '[' && !bareStar) return kPartial;
      p = SkipElement(end, p);
    }
    return kMatchedAtEnd;
  }

  int Group(int& p, int& q) {
    int g = SkipElement(m_len, p);
    int inner = p + 1;
    int r = Alternatives(g - 1, inner, q);
    p = r == kPartial ? inner : g;
    return r;
  }

  int Star(int end, int& p, int& q) {
    ++p;
    int count = 0;
    while (p < end && IsDigit(m_pat[p])) {
      if (count < 100000) count = count * 10 + (m_pat[p] - '0');
      ++p;
    }
    if (p >= end) return kBareStar;
    int s = p;
    int e = SkipElement(end, s);
    int r = kMatched;
    if (count == 0) {
      for (;;) {
        int before = q;
        p = s;
        r = Alternatives(e, p, q);
        // A repetition that consumes nothing would repeat forever.
        if (!IsSuccess(r) || q == before) break;
      }
      p = e;
      return r == kNoData || r == kMismatch || IsSuccess(r) ? kMatchedAtEnd : r;
    }
    for (int i = 0; i < count; ++i) {
      int before = q;
      p = s;
      r = Alternatives(e, p, q);
      if (!IsSuccess(r)) return r == kNoData ? kPartial : r;
      // The rest would match the same nothing again; nested counts would multiply that work.
      if (q == before) break;
    }
    p = e;
    return r;
  }

  int NextAlternative(int end, int p) const {
    p = SkipElement(end, p);
    while (p < end && m_pat[p] != ',') p = SkipElement(end, p);
    if (p >= end) return -1;
    ++p;
    return p < end ? p : -1;
  }

  int Alternatives(int end, int& p, int& q) {
    int p0 = p, q0 = q;
    bool partial = false;
    int partialP = 0, partialQ = 0;
    for (;;) {
      int r = MatchSequence(end, p, q);
      if (IsSuccess(r) && partial && q < partialQ) {
        r = kPartial;
        q = partialQ;
      }
      if (r == kPartial && !partial) {
        partial = true;
        partialP = p;
        partialQ = q;
      }
      if (r == kPartial || r == kMismatch) {
        p = p0;
        q = q0;
        int next = NextAlternative(end, p);
        if (next < 0) {
          if (!partial) return r;
          p = partialP;
          q = partialQ;
          return kPartial;
        }
        p = p0 = next;
        continue;
      }
      return r == kMatched && partial ? kMatchedAtEnd : r;
    }
  }

  const unsigned char* m_pat;
  int m_len;
  const unsigned char* m_data;
  int m_n;
};

}  // namespace

void PatternString::Set(const char* pattern, int patternLength) {
  m_pattern.Empty();
  if (!pattern) {
    m_length = 0;
    return;
  }
  m_length = patternLength < 0 ? static_cast<int>(std::strlen(pattern)) : patternLength;
  m_pattern.Assign(pattern, m_length);
}

bool PatternString::IsValid() const {
  if (m_length <= 0) return false;
  const char* pat = m_pattern.c_str();
  char last = pat[m_length - 1];
  if (last == '\\' || last == '~') return false;
  if (last == '*' && (m_length < 2 || pat[m_length - 2] != '\\')) return false;
  int squares = 0, braces = 0;
  for (int i = 0; i < m_length; ++i) {
    char c = pat[i];
    if (c == '\\' || c == '~') {
      ++i;
      continue;
    }
    squares += c == '[' ? 1 : c == ']' ? -1 : 0;
    braces += c == '{' ? 1 : c == '}' ? -1 : 0;
    if (squares < 0 || braces < 0) return false;
  }
  return squares == 0 && braces == 0;
}

bool PatternString::Match(const unsigned char* data, int headerBytes, size_t dataSize) const {
  if (!data || !IsValid()) return false;
  size_t n = headerBytes < 0 ? strnlen(reinterpret_cast<const char*>(data), dataSize)
                             : static_cast<size_t>(headerBytes);
  if (n > dataSize) n = dataSize;
  Matcher matcher(reinterpret_cast<const unsigned char*>(m_pattern.c_str()), m_length, data, static_cast<int>(n));
  int q = 0;
  int r = matcher.Run(q);
  if (r == kBareStar) return true;
  if (r == kMismatch) return false;
  return q == static_cast<int>(n);
}

}  // namespace glib
