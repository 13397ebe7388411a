// The exports only the test variant of the page module has: the page's tests ask the game
// through them. The module players download has none of this.

#include <string>

#include "../../../app/web/page_module.h"
#include "board_report.h"

#define TWOFOLD_PAGE_EXPORT(name) __attribute__((export_name(#name)))

extern "C" {

// The board report (board_report.h) as NUL-terminated UTF-8, valid until the next call.
TWOFOLD_PAGE_EXPORT(board_report) const char* twofold_board_report() {
  static std::string report;
  report = twofold::BoardReport(twofold::PagePlatform());
  return report.c_str();
}
}
