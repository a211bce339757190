#pragma once
// Test pages tell the test what their script saw by calling report(text): a synchronous
// GET of "/report?<text>" on the server that served them.

#include <string>
#include <vector>

#include "support/HttpServer.h"

namespace testsupport {

// The report function, as script text to put inside a page's <script>.
extern const char kReportFunction[];

// The texts the pages reported to server, in order.
std::vector<std::string> PageReports(const HttpServer& server);

}  // namespace testsupport
