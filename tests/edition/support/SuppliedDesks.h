#pragma once

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <QRect>
#include <QScreen>
#include <QString>

#include "platform/Xml.h"
#include "tests/edition/support/EditionTest.h"

namespace salvent {
class TMDILayer;
}

namespace test {

/// A practice user and the desk that the first logon opens for the user's role.
struct RoleDesk {
  simulator::PracticeUser user;
  const char* desk;
};

/// The first logon of a practice user, in a language, with the role file of the practice firm as the practice run has.
class FirstDesk : public EditionTest, public testing::WithParamInterface<std::tuple<const char*, RoleDesk>> {
protected:
  void SetUp() override;
};

/// The sheet that a supplied desk is drawn for, and where it draws its windows, in their order.
struct Drawing {
  explicit Drawing(const salvent::TXmlNode& sheet);

  QSize size;
  std::vector<QRect> windows;
};

/// A supplied desk, on the logon of the practice user whose desk it is.
class DeskTiling : public FirstDesk {
protected:
  /// The file of the desk, the drawing in it and its sheet once the user has logged on and its windows have opened.
  struct Opened {
    salvent::TXmlNode node;
    std::optional<Drawing> drawing;
    salvent::TMDILayer* layer = nullptr;
  };

  /// Logs the desk's user on, with the session of its module where it comes with one, and shows its sheet once all
  /// of its windows have opened and their tables have come; no sheet after the time-out. A table window that counts
  /// its rows adds the count to its caption as its table comes, which may move the windows of a squeezed sheet.
  Opened Open();
  /// Gives the main window `size` and lets its sheet settle, with a picture named after `picture`, the language and
  /// the size; returns the size as a message names it.
  std::string ShowMainAt(QSize size, const QString& picture);
  /// Shows the main window maximized on the screen, and lets its sheet settle.
  void ShowMainFilling(const QScreen& screen);
};

/// The supplied desks, each with the practice user whose desk it is, in English and in Russian, whose captions are the
/// longer and wrap in more lines.
std::vector<std::tuple<const char*, RoleDesk>> SuppliedDesks();
/// The name of a test of a desk: its language and the desk.
std::string DeskTestName(const testing::TestParamInfo<DeskTiling::ParamType>& test);

/// The windows of a sheet that lie over the working area of another one, each with that one.
QString OverWorkingAreas(const salvent::TMDILayer& layer);
/// The windows of a sheet that reach out of it, each with its bounds.
QString OutOfSheet(const salvent::TMDILayer& layer);
/// The windows of a sheet whose headers show their captions without the whole of their counts of rows, with what
/// they show.
QString UncountedHeaders(const salvent::TMDILayer& layer);
/// The table windows of a sheet, or its one of the layout's `code`, whose grid has no room for `rows` rows below its
/// header, each with its heights.
QString ShortTables(const salvent::TMDILayer& layer, int rows, const QString& code = {});

}  // namespace test
