// Message boxes: found from a second thread, read, and closed by the test.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "platform/application_win.h"
#include "platform/exceptions.h"
#include "platform/system_box_win.h"
#include "tests/support/box_answerer_win.h"
#include "tests/support/scratch_dir_win.h"
#include "text/dictionary.h"
#include "text/message_box_win.h"
#include "text/text_module.h"

namespace {

// What a box showed besides its caption and text.
struct BoxLook {
  // Starts at a value no test expects, so a look that was never taken cannot pass for crDefault.
  int cursor = 12345;  // the application's cursor while the box was open
  bool info_icon = false;
  bool only_ok = false;
};

// The icon static of a box holds the shared stock icon it shows.
BOOL CALLBACK FindInfoIcon(HWND child, LPARAM out) {
  HICON info = LoadIconA(nullptr, IDI_INFORMATION);
  // Comparing handles is enough because LoadIconA returns the same shared handle each time; it
  // must not be destroyed.
  if (reinterpret_cast<HICON>(SendMessageA(child, STM_GETICON, 0, 0)) == info) {
    *reinterpret_cast<bool*>(out) = true;
    return FALSE;
  }
  return TRUE;
}

// Reads the look of the open box into look.
WhileBoxOpen ReadLook(BoxLook& look) {
  // The returned function keeps a reference, so look must outlive the ShowAndAnswer call it is
  // passed to.
  return [&look](HWND box, const SeenBox&) {
    look.cursor = Screen->Cursor();
    EnumChildWindows(box, FindInfoIcon, reinterpret_cast<LPARAM>(&look.info_icon));
    // GetDlgItem gives null for a button the box lacks. Cancel and Yes are the two looked for as
    // signs of another button set.
    look.only_ok = GetDlgItem(box, IDOK) && !GetDlgItem(box, IDCANCEL) && !GetDlgItem(box, IDYES);
  };
}

class MessageBoxes : public testing::Test {
 protected:
  void SetUp() override {
    errors().SetTitle("Velmorine");
    const std::string dict = dir_ / "messages.dic";
    // The dictionary knows "Registry error 1" but not "Registry error 2", so the tests cover both
    // a translated and an untranslated template.
    ASSERT_TRUE(WriteWholeFile(dict, "[Common]\r\nRegistry error 1=Key % was left open.|Opening:\r\n"));
    Dictionary->SetDictFileName(dict);
  }

  TErrorSink& errors() { return app_.Errors(); }

  ScratchDir dir_;
  TApplication app_;
  TextModule text_;
};

TEST_F(MessageBoxes, InfoMessageShowsTheComposedTextWithTheInformationIcon) {
  const std::string tmpl = "Registry error 1", path = "Software\\Zorvanel\\Pack", key = "Pack";
  BoxLook look;
  SeenBox seen =
      ShowAndAnswer([&] { ShowInfoMessage(errors(), {ArgStr(tmpl), ArgStr(path), ArgStr(key)}); }, IDOK, kBoxTimeout,
                    ReadLook(look));
  ASSERT_TRUE(seen.shown);
  // The path takes the place of %, the | becomes a line break, and the key, with no % left for it,
  // follows on a line of its own.
  EXPECT_EQ(seen.text, "Key Software\\Zorvanel\\Pack was left open.\r\nOpening:\r\nPack");
  EXPECT_TRUE(look.info_icon);
  EXPECT_TRUE(look.only_ok);
}

TEST_F(MessageBoxes, CursorIsDefaultWhileTheBoxIsOpenAndRestoredAfter) {
  const std::string tmpl = "Registry error 2", key = "Pack";
  // crDefault is among the cases to show that a cursor which needs no change is also left as it
  // was.
  for (int before : {crHourGlass, crArrow, crDefault}) {
    Screen->SetCursor(before);
    BoxLook look;
    SeenBox seen = ShowAndAnswer([&] { ShowInfoMessage(errors(), {ArgStr(tmpl), ArgStr(key)}); }, IDOK,
                                 kBoxTimeout, ReadLook(look));
    ASSERT_TRUE(seen.shown) << before;
    // With no dictionary entry the template is shown as it stands, and the argument goes on the
    // next line.
    EXPECT_EQ(seen.text, "Registry error 2\r\nPack");
    EXPECT_EQ(look.cursor, crDefault) << before;
    EXPECT_EQ(Screen->Cursor(), before);
  }
  Screen->SetCursor(crDefault);
}

TEST_F(MessageBoxes, KeepCursorPassesFlagsAndReturnsTheButton) {
  // Zero is no button's id, so IDNO can only have come from the box.
  int result = 0;
  Screen->SetCursor(crHourGlass);
  SeenBox seen = ShowAndAnswer([&] { result = MessageBoxKeepCursor(errors(), "Go on?", MB_YESNO); }, IDNO);
  ASSERT_TRUE(seen.shown);
  EXPECT_EQ(seen.text, "Go on?");
  EXPECT_EQ(result, IDNO);
  EXPECT_EQ(Screen->Cursor(), crHourGlass);
  Screen->SetCursor(crDefault);
}

TEST_F(MessageBoxes, CurrentExceptionIsShownInTheErrorBoxAndNotRaisedAgain) {
  SeenBox seen = ShowAndAnswer([&] {
    try {
      throw std::runtime_error("Disk full");
    } catch (...) {
      // Takes no argument and works on the exception being handled, so it has to be called inside
      // the catch block.
      errors().HandleException();
    }
  });
  ASSERT_TRUE(seen.shown);
  EXPECT_EQ(seen.caption, "Velmorine");
  // The box adds the full stop; the exception's text has none.
  EXPECT_EQ(seen.text, "Disk full.");
}

TEST_F(MessageBoxes, OutsideAHandlerItOnlyBeeps) {
  // The exception is over when its catch block ends, so the call below finds none to show although
  // one was thrown earlier.
  try {
    throw std::runtime_error("handled and gone");
  } catch (...) {
  }
  SeenBox seen = ShowAndAnswer([&] { errors().HandleException(); }, IDOK, 1500);
  EXPECT_FALSE(seen.shown);
}

// Texts far longer than a box can show, through every way a box is shown:
// the box comes, the process lives, and the text is cut with "...".
TEST_F(MessageBoxes, HugeTextsAreCutInTheRealBox) {
  const std::string huge(300000, 'x');
  // The three dots count towards the limit: the cut line is exactly kMaxBoxLine characters long.
  const std::string cut_line = std::string(kMaxBoxLine - 3, 'x') + "...";
  ASSERT_TRUE(WriteWholeFile(dir_ / "huge.dic", "[Common]\r\nRegistry error 1=" + huge + "\r\n"));
  Dictionary->SetDictFileName(dir_ / "huge.dic");
  const struct {
    const char* way;
    // The functions refer to locals and the fixture by reference, which holds because they run in
    // the loop below.
    std::function<void()> show;
    std::string expected;
  } ways[] = {
      // The reason on a later line stays.
      {"a translated message",
       [&] { ShowInfoMessage(errors(), {ArgStr("Registry error 1"), ArgStr("Path"), ArgStr("Key")}); },
       cut_line + "\r\nPath\r\nKey"},
      {"a plain message", [&] { errors().ShowMessage(huge); }, cut_line},
      {"an exception", [&] {
         // "Cannot open file " is 17 characters, so 17 fewer x fit before the dots. A cut text
         // ends in the dots, with no full stop after them.
         try {
           throw Exception("Cannot open file " + huge);
         } catch (...) {
           errors().HandleException();
         }
       },
       "Cannot open file " + std::string(kMaxBoxLine - 3 - 17, 'x') + "..."},
  };
  for (const auto& w : ways) {
    SCOPED_TRACE(w.way);
    const SeenBox seen = ShowAndAnswer(w.show);
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.text, w.expected);
    EXPECT_TRUE(seen.closed);
  }
}

// Where the cut falls: a text within the limits stays as it is.
TEST(BoxText, CutsOverlongLinesThenTooManyLinesThenTheWhole) {
  const std::string line(kMaxBoxLine, 'a'), longer(kMaxBoxLine + 1, 'a');
  const std::string cut = std::string(kMaxBoxLine - 3, 'a') + "...";
  std::string many_lines, first_lines;
  // Five lines more than allowed. The kept lines each end in a line break, so the dots that follow
  // them stand on a line of their own.
  for (size_t i = 0; i < kMaxBoxLines + 5; ++i) {
    many_lines += "line\r\n";
    if (i < kMaxBoxLines) first_lines += "line\r\n";
  }
  std::string wide_lines;  // within the line limits, past the whole's
  // Five full lines must exceed kMaxBoxText and stay within kMaxBoxLines, or this case would no
  // longer reach the last cut. The result is kMaxBoxText - 3 characters plus the dots, kMaxBoxText
  // in all.
  for (int i = 0; i < 5; ++i) wide_lines += line + "\r\n";
  const struct {
    const char* name;
    std::string text, expected;
  } cases[] = {
      {"empty", "", ""},
      {"a line at the limit", line + "\r\nreason", line + "\r\nreason"},
      {"a line past it", "x\r\n" + longer + "\r\nreason", "x\r\n" + cut + "\r\nreason"},
      {"a last line past it", longer, cut},
      {"too many lines", many_lines, first_lines + "..."},
      {"too much in all", wide_lines, wide_lines.substr(0, kMaxBoxText - 3) + "..."},
  };
  for (const auto& c : cases) EXPECT_EQ(BoxText(c.text), c.expected) << c.name;
}

}  // namespace
