#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include <gmock/gmock.h>

#include "settings/Settings.h"
#include "settings/profile/TEProfile.h"
#include "tests/foundation/support/ScopedLanguage.h"
#include "tests/ui/toolkit/support/Legibility.h"
#include "tests/ui/transactions/support/TransactionTest.h"
#include "ui/toolkit/helpers/InputNote.h"
#include "ui/toolkit/helpers/Screen.h"
#include "ui/transactions/dialogs/IpAddrDialog.h"
#include "ui/transactions/dialogs/IpAddrRangeDialog.h"

namespace test {
namespace {

using namespace salvent;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

TEST(IPv4, AcceptsThreeDotsAndGroupsUpTo255) {
  for (const char* text : {"192.168.1.10", "010.000.1.02", ".1.2.3", "...", "1.2.3."})
    EXPECT_TRUE(IsValidIPv4(text)) << text;
  for (const char* text : {"", "256.1.1.1", "1.2.3", "1.2.3.4.5", "1.2.3.a", "1.2.3.-1"}) {
    EXPECT_FALSE(IsValidIPv4(text)) << text;
  }
}

TEST(IPv4, IsWrittenWithoutLeadingZeros) {
  EXPECT_EQ(NormalizeIPv4("010.000.1.02"), "10.0.1.2");
  EXPECT_EQ(NormalizeIPv4(".1.2.3"), "0.1.2.3");
  EXPECT_EQ(NormalizeIPv4("1.2.3."), "1.2.3.0");
  EXPECT_EQ(NormalizeIPv4("100.20.3.0"), "100.20.3.0");
  EXPECT_EQ(NormalizeIPv4(""), "");
}

/// A user who types the first address and goes on to the last, by the keyboard or by the mouse.
TEST(AddressRange, OffersTheFirstAddressAsTheLastUntilTheUserEditsIt) {
  for (const bool byMouse : {false, true}) {
    SCOPED_TRACE(byMouse ? "by the mouse" : "by the keyboard");
    const auto range = CreateOwned<TdlgIpAddrRange>(nullptr);
    ShowActive(range.Get());
    Type(range->edFrom, "10.0.0.1");
    const auto enterTo = [&] { byMouse ? Click(range->edTo) : Press(range->edFrom, "Tab"); };
    enterTo();
    EXPECT_EQ(range->edTo->selectedText(), "10.0.0.1") << "the copy is selected, so that typing replaces it";
    Press(range->edTo, "Shift+Tab");
    Fill(range->edFrom, "10.0.0.2");
    EXPECT_EQ(range->To(), "10.0.0.2") << "an untouched copy follows the first address";

    enterTo();
    Type(range->edTo, "10.0.0.9");
    EXPECT_EQ(range->To(), "10.0.0.9");
    Fill(range->edFrom, "10.0.0.3");
    EXPECT_EQ(range->To(), "10.0.0.9") << "an address that the user typed stays";
  }
}

TEST(AddressRange, ShowsEveryTextWhole) {
  const struct {
    const char* language;
    bool modify;
    const char* caption;
  } cases[] = {{"English", false, "Add Network Addresses"},
               {"English", true, "Modify Network Addresses"},
               {"Russian", false, "Добавление сетевых адресов"},
               {"Russian", true, "Изменение сетевых адресов"}};
  for (const auto& [language, modify, caption] : cases) {
    const ScopedLanguage shown(language);
    const auto range = CreateOwned<TdlgIpAddrRange>(nullptr);
    range->SetModify(modify);
    ShowActive(range.Get());
    EXPECT_EQ(range->Caption(), QString::fromUtf8(caption));
    EXPECT_THAT(ClippedTexts(*range), IsEmpty()) << caption;
    // The title bar holds the caption beside the window's icon and buttons, about a line's height each.
    const QFontMetrics title(range->font());
    EXPECT_LE(title.horizontalAdvance(range->Caption()) + 4 * title.height(), range->width()) << caption;
    Picture(range.Get(), QString("address-range-%1-%2").arg(language).arg(modify ? "modify" : "add"));
  }
}

/// A paste cut to the field's 15 characters would have been another valid address, 10.0.1.2 for 10.0.1.20.
TEST(AddressRange, KeepsALongerPastedAddressButRefusesIt) {
  const std::pair<const char*, const char*> cases[] = {{"English", "From takes at most 15 characters"},
                                                       {"Russian", "С: не более 15 символов"}};
  for (const auto& [language, note] : cases) {
    const ScopedLanguage shown(language);
    const auto range = CreateOwned<TdlgIpAddrRange>(nullptr);
    ShowActive(range.Get());
    ClipboardCopy("010.000.001.0020");
    Press(range->edFrom, "Ctrl+V");
    EXPECT_EQ(range->edFrom->text(), "010.000.001.0020");
    EXPECT_FALSE(Child<QWidget>(range.Get(), "Ok")->isEnabled());
    EXPECT_TRUE(WaitForNote(range->edFrom));
    EXPECT_EQ(ShownNote(range->edFrom), QString::fromUtf8(note));
    Picture(range.Get(), QString("address-range-%1-refused").arg(language));
    Press(range->edFrom, "End, Backspace, Backspace");
    EXPECT_TRUE(Child<QWidget>(range.Get(), "Ok")->isEnabled());
  }
}

/// An address copied from a list or a message often brings the blanks around it; any other text pasted stays as it
/// came, where the box lost the whole paste without a word.
TEST(AddressRange, TakesAnAddressPastedWithBlanksAroundItAndKeepsAnyOtherPasteButRefusesIt) {
  const std::pair<const char*, const char*> languages[] = {
      {"English", "From takes an address of four numbers from 0 to 255 between dots, such as 127.0.0.1"},
      {"Russian", "С: адрес из четырёх чисел от 0 до 255 через точку, например 127.0.0.1"}};
  const struct {
    const char* pasted;
    const char* shown;
    bool taken;
  } cases[] = {{" 10.0.0.1 ", "10.0.0.1", true},
               {"10.0.0.2  ", "10.0.0.2", true},
               {"ip 10.0.0.3", "ip 10.0.0.3", false},
               {"10.0.0.4;", "10.0.0.4;", false}};
  for (const auto& [language, told] : languages) {
    const ScopedLanguage shown(language);
    const auto range = CreateOwned<TdlgIpAddrRange>(nullptr);
    ShowActive(range.Get());
    for (const auto& [pasted, text, taken] : cases) {
      Fill(range->edFrom, "");
      ClipboardCopy(pasted);
      Press(range->edFrom, "Ctrl+V");
      EXPECT_EQ(range->edFrom->text(), text);
      EXPECT_EQ(Child<QWidget>(range.Get(), "Ok")->isEnabled(), taken) << pasted;
      EXPECT_EQ(ShownNote(range->edFrom), taken ? QString() : QString::fromUtf8(told)) << pasted;
    }
    // The key of another character is lost, and the box says what it takes.
    Fill(range->edFrom, "10.0.0.5 x");
    EXPECT_EQ(range->edFrom->text(), "10.0.0.5");
    EXPECT_EQ(ShownNote(range->edFrom), QString::fromUtf8(told));
    EXPECT_TRUE(Child<QWidget>(range.Get(), "Ok")->isEnabled());
    if (QLabel* note = NoteOf(range->edFrom)) Picture(note, QString("address-range-%1-lost-key").arg(language));
  }
}

/// An operator in front of the addresses of the practice bank, which may connect from 127.0.0.1 to 127.0.0.255.
struct FirmAddresses : TransactionTest {
  FirmAddresses() : TransactionTest({.user = simulator::kOperator}) {
    Settings().Profile().ConfirmTransactions = true;
    Settings().Profile().AsyncTransactions = false;
    Dialog = OpenDialog<TdlgIpAddr>({{"FIRMID", "NRTH00100000"}});
    // As the action that opens it does.
    Dialog->ConfirmMessage = "delete ip-address range";
    Grid = Child<TVynGrid>(Dialog, "IpAddr");
    EXPECT_TRUE(WaitFor([&] { return Grid->RowCount() == 1; }));
  }
  auto Ranges() { return Session.Simulator.Select("FIRM_IPADDR", {{"FIRMID", "NRTH00100000"}, {"DELETED", "N"}}); }

  TdlgIpAddr* Dialog;
  TVynGrid* Grid;
};

TEST_F(FirmAddresses, AddsARangeOfOneAddressWrittenWithZeros) {
  // The profile lists firms by name; the id is sent.
  EXPECT_EQ(TextOf(Dialog, "edId"), "Northwick Bank");
  Modals.Drive([](TForm& range) {
    Fill(&range, "edFrom", "192.168.001.010");
    Click(&range, "ExternalIP");
    Click(&range, "Ok");
  });
  Modals.Answer(mrClose);
  Send(Dialog, "Add");
  ASSERT_TRUE(WaitFor([&] { return Grid->RowCount() == 2; }));

  const auto sent = Session.Simulator.Transactions("OPR_SET_IPADDR");
  ASSERT_THAT(sent, SizeIs(1));
  EXPECT_EQ(sent[0].params.at("ACTION"), "A");
  EXPECT_EQ(sent[0].params.at("USERORFIRM"), "F");
  EXPECT_EQ(sent[0].params.at("USERFIRMID"), "NRTH00100000");
  EXPECT_EQ(sent[0].params.at("NEWIPFROM"), "192.168.1.10");
  EXPECT_EQ(sent[0].params.at("NEWIPTO"), "192.168.1.10");
  EXPECT_EQ(sent[0].params.at("EXTIPFLAG"), "Y");
  EXPECT_THAT(Ranges(), SizeIs(2));
}

TEST_F(FirmAddresses, ChangesAndDeletesTheFocusedRange) {
  Grid->FocusRow(0);
  Modals.Drive([](TForm& range) {
    EXPECT_EQ(TextOf(&range, "edFrom"), "127.0.0.1");
    EXPECT_FALSE(Child<QCheckBox>(&range, "ExternalIP")->isEnabled());
    Fill(&range, "edTo", "127.0.0.9");
    Click(&range, "Ok");
  });
  Modals.Answer(mrClose);
  Send(Dialog, "Modify");
  ASSERT_THAT(Ranges(), SizeIs(1));
  EXPECT_EQ(Ranges()[0].at("IPTO"), "127.0.0.9");
  EXPECT_EQ(Session.Simulator.Transactions("OPR_SET_IPADDR").at(0).params.at("OLDIPTO"), "127.0.0.255");

  ASSERT_TRUE(WaitFor([&] { return Grid->RowCount() == 1 && Grid->RecordAt(0)->AsString("IPTO") == "127.0.0.9"; }));
  Grid->FocusRow(0);
  Modals.Answer(mrYes);
  Modals.Answer(mrClose);
  Send(Dialog, "Delete");
  EXPECT_THAT(Modals.Texts().join('\n').toStdString(), HasSubstr("delete ip-address range 127.0.0.1 - 127.0.0.9, "));
  EXPECT_THAT(Ranges(), IsEmpty());
  // The dialog shows what the exchange then holds.
  EXPECT_TRUE(WaitFor([&] { return Grid->RowCount() == 0; }));
}

TEST_F(FirmAddresses, AcceptsOnlyValidAddresses) {
  Modals.Drive([](TForm& range) {
    auto* from = Child<QLineEdit>(&range, "edFrom");
    const auto red = [&] { return from->palette().color(QPalette::Text) == RefusedTextColor; };
    // What no typing on makes an address turns red at once, and the box says what it takes; an address not yet
    // whole turns red only once the box is left.
    const struct {
      const char* text;
      bool redAtOnce;
    } cases[] = {{"256.1.1.1", true}, {"1.2.3.4.5", true}, {"1.2.3", false}};
    for (const auto& [text, redAtOnce] : cases) {
      Fill(from, text);
      EXPECT_FALSE(Child<QWidget>(&range, "Ok")->isEnabled()) << text;
      EXPECT_EQ(red(), redAtOnce) << text;
      EXPECT_EQ(ShownNote(from).toStdString(),
                redAtOnce ? "From takes an address of four numbers from 0 to 255 between dots, such as 127.0.0.1" : "")
          << text;
      Press(from, "Tab");
      EXPECT_TRUE(red()) << text;
    }
    Fill(from, "10.0.0.1");
    EXPECT_FALSE(red());
    Fill(&range, "edTo", "10.0.0.");
    EXPECT_TRUE(Child<QWidget>(&range, "Ok")->isEnabled());
    Press(&range, "Escape");
  });
  Click(Dialog, "Add");
  EXPECT_THAT(Session.Simulator.Transactions("OPR_SET_IPADDR"), IsEmpty());
}

}  // namespace
}  // namespace test
