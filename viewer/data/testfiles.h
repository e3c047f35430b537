// Test support for the data layer: the test kit's job folder, in which the
// built engine runs on an example job, and a recorder of message boxes.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testkit/jobfolder.h"
#include "viewer/data/app_services.h"

namespace vdtest {

using kxtest::slurp;

// The kit's job folder under the names the data tests use.
class Folder : public kxtest::JobFolder {
 public:
  const std::string& dir() const { return path(); }
  void put(const std::string& name, const std::string& text) const { write(name, text); }
  std::string get(const std::string& name) const { return read(name); }
};

// Records the message boxes shown while it lives.
class MessageLog : public CMessageSink {
 public:
  MessageLog() { SetMessageSink(this); }
  ~MessageLog() override { SetMessageSink(nullptr); }
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  std::vector<std::string> messages;
};

}  // namespace vdtest
