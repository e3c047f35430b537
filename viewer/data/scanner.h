// Text scanning of a whole file held in memory.
//
// Every text file the viewer reads is loaded whole and scanned with a cursor:
// lines (line feed ends a line; a carriage return before it stays in the
// line), tokens (separated by blank, tab, CR and LF) and keyword searches
// (case-sensitive substrings, line by line from the cursor). Lines are cut at
// 9,999 characters and tokens at 999, as fixed buffers of 10,000 and 1,000
// characters would hold them; nothing reads outside the image.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The scanning of a text held elsewhere (a view into a file image), with the
// same lines, tokens, keyword searches and cuts as CTextScanner's; the text
// must outlive the cursor. Several cursors may scan one image at once.
class CTextCursor {
 public:
  explicit CTextCursor(std::string_view text = {}) : text_(text) {}
  // The next line as CTextScanner::ReadLine takes it, as a view.
  std::string_view NextLine();
  // The next token as CTextScanner::ReadToken takes it ("" at the end of data).
  std::string_view ReadToken();
  // Moves the cursor to the first character of the keyword's next
  // occurrence (1) and keeps the line holding it (Line()), or leaves both
  // where they were (0).
  int SeekKeyword(std::string_view keyword);
  std::string_view Line() const { return line_; }
  std::string_view Text() const { return text_; }
  size_t Cursor() const { return cursor_; }
  void SetCursor(size_t c) { cursor_ = c < text_.size() ? c : text_.size(); }
  void Advance(size_t n) { SetCursor(cursor_ + n); }
  bool AtEnd() const { return cursor_ >= text_.size(); }

 private:
  std::string_view text_;
  size_t cursor_ = 0;
  std::string_view line_;
};

class CTextScanner {
 public:
  static constexpr size_t kLineMax = 9999;
  static constexpr size_t kTokenMax = 999;

  // Replaces the image with the whole file; on failure (cannot open or read)
  // returns 0 and keeps the previous image, size and cursor. The cursor is not
  // reset. The name is looked up in its folder exactly first, then without
  // regard to case.
  int LoadFileImage(const std::string& path);
  // Same with text already in memory (tests, benchmarks).
  void SetImage(std::string bytes) { image_ = std::move(bytes); has_image_ = true; }

  // Copies the next line into the line buffer; always 1.
  int ReadLine();
  // The next line as ReadLine takes it, as a view into the image (valid
  // until the image changes); the line buffer is left as it was.
  std::string_view NextLine();
  // Copies the next token into the token buffer; 0 at the end of data.
  int ReadToken();
  // Moves the cursor to the first character of the keyword's next occurrence
  // (1), or leaves it where it was (0).
  int SeekKeyword(const std::string& keyword);

  bool HasImage() const { return has_image_; }
  size_t ImageSize() const { return image_.size(); }
  const std::string& Image() const { return image_; }
  size_t Cursor() const { return cursor_; }
  void SetCursor(size_t c) { cursor_ = c < image_.size() ? c : image_.size(); }
  void Advance(size_t n) { SetCursor(cursor_ + n); }
  bool AtEnd() const { return cursor_ >= image_.size(); }
  const std::string& Line() const { return line_; }
  const std::string& Token() const { return token_; }
  void ReleaseImage() {
    std::string().swap(image_);
    has_image_ = false;
    cursor_ = 0;
  }

 private:
  std::string image_;
  bool has_image_ = false;
  size_t cursor_ = 0;
  std::string line_;
  std::string token_;
};

// Resolves a path whose file name may differ in case from the file on disk:
// the exact name when it exists, else the first entry of the folder that
// matches without regard to case, else the path unchanged.
std::string ResolvePathNoCase(const std::string& path);
bool FileExistsNoCase(const std::string& path);
// Size in bytes of the regular file, or -1 when there is none.
long long FileSizeNoCase(const std::string& path);
