// The exception of the skin loader: one code saying which step failed.
#pragma once

enum {
  CNTERR_OPEN = 0,      // the skin file cannot be opened
  CNTERR_CLOSE = 1,     // closing it after a complete read failed
  CNTERR_HEADER = 2,    // short header, wrong magic or checksum
  CNTERR_CHUNK = 3,     // short chunk header, wrong tag or a size below the image names
  CNTERR_FACE = 4,      // the face image cannot be had
  CNTERR_SHEET = 5,     // the state sheet cannot be had
  CNTERR_REGION = 6,    // a window region could neither be loaded nor made and saved
  CNTERR_CHILDREN = 7,  // a child record is missing or names a child outside the skin
  CNTERR_WINDOW = 8,    // a child's window cannot be created
};

class CContentError {
 public:
  explicit CContentError(int code) : m_code(code) {}
  CContentError(const CContentError&) = default;
  CContentError& operator=(const CContentError&) = default;
  ~CContentError() {}
  int Code() const { return m_code; }

  int m_code;
};
