// packmaker --preview: the picture of the installer's window, its gradient,
// cards, cut corners, outlines and panel where the window has them, at the
// design size or the one given; the command refuses a bad size or pack with
// one clear line and exit code 1, leaving no file, or what was there before.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/common/gradient_colour.h"
#include "tests/common/rgb_image.h"
#include "tests/host/temp_dir.h"
#include "tests/host/tool_run.h"
#include "tools/packmaker/preview.h"

namespace {

// Checks the preview drawing pixel by pixel in process, then runs the packmaker tool and compares
// its PNG with that same drawing. Expected colours come from sources apart from the drawing code:
// the gradient helper, the sheet's PNG copy and fixed constants. The command tests rely on the
// probe tests, because a whole-picture match only shows that the tool and DrawPreview agree.
// Refused runs are judged by exit status, by the start of their error text and by the files left
// behind.
constexpr uint32_t kBlack = 0x000000, kGreen = 0x008000, kNavy = 0x800000;

std::string Source(const std::string& path) { return std::string(VELMORINE_SOURCE_DIR) + "/" + path; }

// The shipped sheet: its resource, and the same cards as a PNG read here
// apart from the preview's own reading of the resource.
const std::string& SheetResource() {
  static const std::string sheet = ReadFile(Source("ui/art/pack.dib"));
  return sheet;
}
const RgbImage& SheetPicture() {
  // Decoded once, on first use, and kept for the whole run, so the returned reference stays valid
  // for every probe.
  static const RgbImage picture = DecodePng(ReadFile(Source("ui/art/pack_preview.png")));
  return picture;
}

// DrawPreview reports a fault as text and success as an empty string. A fault here is recorded
// without stopping the test, so the probe tests assert the picture's width and height before they
// read pixels.
RgbImage Preview(const PreviewSize& size) {
  RgbImage image;
  EXPECT_EQ(DrawPreview(SheetResource(), size, &image), "");
  return image;
}

struct Probe {
  int x, y;
  // Blue is in the high byte and red in the low one, which is why navy is 0x800000 and not
  // 0x000080.
  uint32_t rgb;
  const char* what;
};

void ExpectProbes(const RgbImage& image, const std::vector<Probe>& probes) {
  // EXPECT rather than ASSERT, so one run lists each wrong pixel with its name and place.
  for (const Probe& p : probes) EXPECT_EQ(image.At(p.x, p.y), p.rgb) << p.what << " at " << p.x << "," << p.y;
}

TEST(PackmakerPreview, TheWindowAtItsDesignSize) {
  // The sheet is nine cells of 71 pixels across; with another width the cell coordinates used
  // below would point at the wrong card.
  ASSERT_EQ(SheetPicture().width, 639);
  const RgbImage image = Preview(PreviewSize());
  ASSERT_EQ(image.width, 688);
  ASSERT_EQ(image.height, 453);
  auto gradient = [](int x, int y) { return GradientColorAt(688, 453, x, y); };
  // Takes sheet coordinates, not window ones: subtract the card's left top corner, then add its
  // cell's. Window (636, 388) less (601, 340) is (35, 48), and cell (497, 288) makes that (532,
  // 336).
  auto sheet = [](int x, int y) { return SheetPicture().At(x, y); };
  // Rectangles exclude their right and bottom edges, so the first card's outline is at x 83 and x
  // 84 is gradient again. Eight cards of 71 leave 120 of 688 pixels for nine gaps, 13 each; four
  // rows of 96 leave 69 of 453 for five, again 13. The last card thus starts at 13 + 7 * 84 = 601
  // and 13 + 3 * 109 = 340.
  ExpectProbes(image, {
      {687, 452, kGreen, "the gradient's edge colour"},
      {0, 0, 0xFCFDFC, "the gradient's innermost block"},
      {5, 200, gradient(5, 200), "the gradient left of the cards"},
      // The first card, (13, 13, 84, 109): the cut corners show the gradient,
      // the outline runs across them, the inside is the sheet's first cell.
      {13, 13, gradient(13, 13), "a cut corner"},
      {14, 13, gradient(14, 13), "a cut corner"},
      {13, 14, gradient(13, 14), "a cut corner"},
      {15, 13, kBlack, "the top outline"},
      {14, 14, kBlack, "the outline across the corner"},
      {13, 15, kBlack, "the left outline"},
      {15, 14, sheet(2, 1), "the card inside its corner"},
      {40, 60, sheet(27, 47), "the card"},
      {83, 60, kBlack, "the right outline"},
      {84, 60, gradient(84, 60), "right of the card"},
      {82, 107, kBlack, "the outline across the bottom corner"},
      {83, 108, gradient(83, 108), "a cut bottom corner"},
      {40, 109, gradient(40, 109), "below the card"},
      // The last card, (601, 340, 672, 436): the sheet's cell (497, 288).
      {636, 388, sheet(532, 336), "the last card"},
      {671, 388, kBlack, "the last card's outline"},
      // The panel, centred at (87, 126, 600, 327): its frame, its face over
      // the cards it hides, and nothing of it outside.
      {87, 126, kNavy, "the panel's frame"},
      {93, 132, kNavy, "the panel's frame"},
      {599, 326, kNavy, "the panel's frame"},
      {216, 170, 0xC8D0D4, "the panel over a card"},
      {86, 126, gradient(86, 126), "left of the panel"},
      {600, 327, gradient(600, 327), "below right of the panel"},
  });
}

TEST(PackmakerPreview, AnotherSizeMovesTheCardsAndThePanel) {
  // The cards and the panel keep their size and only the spacing changes: (1000 - 568) / 9 = 48
  // and (700 - 384) / 5 = 63, rounded down. The panel, 513 by 201, is centred at (243, 249), also
  // rounded down. The probe at x 242 lies in the gap between cards from 238 to 286, so the
  // gradient shows there.
  const RgbImage image = Preview(PreviewSize{1000, 700});
  ASSERT_EQ(image.width, 1000);
  ASSERT_EQ(image.height, 700);
  // Margins and gaps of 48 across and 63 down: the last card at (881, 540).
  ExpectProbes(image, {
      {999, 699, kGreen, "the gradient's edge colour"},
      {916, 588, SheetPicture().At(532, 336), "the last card"},
      {900, 540, kBlack, "the last card's outline"},
      {881, 540, GradientColorAt(1000, 700, 881, 540), "the last card's cut corner"},
      {243, 249, kNavy, "the panel's frame"},
      {242, 249, GradientColorAt(1000, 700, 242, 249), "left of the panel"},
  });
}

TEST(PackmakerPreview, ThePngHoldsThePictureAndTheSizeIsRead) {
  RgbPicture picture;
  // Smaller than a single card, so drawing has to succeed even when cards and panel don't fit in
  // the window.
  ASSERT_EQ(DrawPreview(SheetResource(), PreviewSize{31, 17}, &picture), "");
  const RgbImage decoded = DecodePng(PngOfPicture(picture));
  EXPECT_EQ(decoded.width, 31);
  EXPECT_EQ(decoded.height, 17);
  EXPECT_TRUE(decoded.rgb == picture.rgb);

  struct SizeCase {
    const char* text;
    int width, height;  // 0: refused
  };
  // Both limits are included, and leading zeros are decimal: 0453 is 453, not an octal number.
  // "0x10" is a width of 0 and a height of 10, not hexadecimal. The eleven-digit width doesn't fit
  // in 32 bits and must be refused, not wrapped.
  const SizeCase sizes[] = {
      {"1024x768", 1024, 768}, {"1X1", 1, 1},  {"4096x4096", 4096, 4096}, {"0688x0453", 688, 453},
      {"0x10", 0, 0},          {"10x0", 0, 0}, {"4097x10", 0, 0},         {"688", 0, 0},
      {"688x", 0, 0},          {"x453", 0, 0}, {"-5x5", 0, 0},            {"5x-5", 0, 0},
      {"12ax4", 0, 0},         {"1x1x1", 0, 0}, {" 5x5", 0, 0},           {"99999999999x1", 0, 0},
      {"", 0, 0},
  };
  for (const SizeCase& c : sizes) {
    SCOPED_TRACE(c.text);
    PreviewSize size;
    const std::string fault = ParsePreviewSize(c.text, &size);
    if (c.width) {
      EXPECT_EQ(fault, "");
      EXPECT_EQ(size.width, c.width);
      EXPECT_EQ(size.height, c.height);
    } else {
      EXPECT_EQ(fault, "give the size as WIDTHxHEIGHT, each 1 to 4096 pixels (like 1024x768)");
      // A refusal leaves the default in place. For "10x0" the width alone is good, so it must not
      // be stored before the height has been checked.
      EXPECT_EQ(size.width, 688);
    }
  }
  PreviewSize size;
  EXPECT_EQ(size.width, 688);
  EXPECT_EQ(size.height, 453);
}

// --- The command ---

ToolRun RunPackmaker(const std::string& args) { return RunToolOnWords(PACKMAKER_PATH, args); }

// Sheet is on the fifth line, which the refusal cases expect in their "pack.ini:5:" messages; a
// line added above it changes those.
constexpr char kPictureIni[] = "[Pack]\nNumber=7\nTitle=Preview\nTitleCyr=\xD0\x9F\nSheet=cards.png\n";
constexpr char kGeneratedIni[] = "[Pack]\nNumber=8\nTitle=Drawn\nTitleCyr=\xD0\x94\nSheet=generated:velmorine\n";

TEST(PackmakerPreviewCommand, WritesThePictureAtTheDefaultOrTheGivenSize) {
  TempDir dir;
  ASSERT_FALSE(dir.Path().empty());
  dir.Write("picture/pack.ini", kPictureIni);
  dir.Write("picture/cards.png", ReadFile(Source("ui/art/pack_preview.png")));
  dir.Write("generated/pack.ini", kGeneratedIni);
  const std::string sheet = dir.Write("art.dib", SheetResource());

  // The picture beside pack.ini, turned into the sheet as for an installer.
  const std::string first = dir.Path() + "/first.png";
  // The pack is named here by its folder and in the second run by its pack.ini; both forms have to
  // work.
  ToolRun run = RunPackmaker("--preview " + first + " " + dir.Path() + "/picture");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, first + "\n");
  EXPECT_EQ(run.err, "");
  const RgbImage at_design = DecodePng(ReadFile(first));
  EXPECT_EQ(at_design.width, 688);
  EXPECT_EQ(at_design.height, 453);
  // Holds only if the sheet the tool makes from cards.png draws exactly like the shipped resource.
  EXPECT_TRUE(at_design.rgb == Preview(PreviewSize()).rgb);

  // A generated sheet given as the build gives it.
  const std::string second = dir.Path() + "/second.png";
  run = RunPackmaker("--size 1000x700 --sheet " + sheet + " --preview " + second + " " + dir.Path() +
                              "/generated/pack.ini");
  EXPECT_EQ(run.status, 0) << run.err;
  const RgbImage sized = DecodePng(ReadFile(second));
  EXPECT_EQ(sized.width, 1000);
  EXPECT_EQ(sized.height, 700);
  EXPECT_TRUE(sized.rgb == Preview(PreviewSize{1000, 700}).rgb);
  // The full listing also shows that no temporary file stays behind after a successful run.
  EXPECT_EQ(dir.Files(), (std::vector<std::string>{"art.dib", "first.png", "generated/pack.ini", "picture/cards.png",
                                                   "picture/pack.ini", "second.png"}));
}

TEST(PackmakerPreviewCommand, RefusesWithOneLineAndLeavesNoFileOrTheOldOne) {
  TempDir dir;
  ASSERT_FALSE(dir.Path().empty());
  const std::string d = dir.Path();
  dir.Write("picture/pack.ini", kPictureIni);
  dir.Write("picture/cards.png", ReadFile(Source("ui/art/pack_preview.png")));
  dir.Write("generated/pack.ini", kGeneratedIni);
  dir.Write("damaged/pack.ini", kPictureIni);
  // Cut to its first 1000 bytes, so the file exists and begins as a PNG but its data ends early.
  dir.Write("damaged/cards.png", ReadFile(Source("ui/art/pack_preview.png")).substr(0, 1000));
  const std::string kept = dir.Write("kept.png", "what was there before");
  // A folder where the picture should go: refused before anything is
  // drawn.
  dir.Write("busy.png/inside", "x");
  struct Case {
    std::string args;
    // 1 when the size, the pack or the output path is refused; 2 when the options themselves don't
    // fit together, which prints the usage text.
    int status;
    std::string err;  // the start of its one line; empty: the usage text
  };
  const std::string size_rule = "give the size as WIDTHxHEIGHT, each 1 to 4096 pixels (like 1024x768)";
  // The generated pack is refused here because no --sheet is given. The usage cases cover --size
  // without --preview, --preview combined with -o, --sheet-out or --stub, and --preview as the
  // last word with no path after it.
  const Case cases[] = {
      {"--size 0x10 --preview " + d + "/p.png " + d + "/picture", 1, "packmaker: --size 0x10: " + size_rule},
      {"--size 5000x10 --preview " + d + "/p.png " + d + "/picture", 1, "packmaker: --size 5000x10: " + size_rule},
      {"--size 640 --preview " + d + "/p.png " + d + "/picture", 1, "packmaker: --size 640: " + size_rule},
      {"--preview " + d + "/p.png " + d + "/gone", 1, d + "/gone: "},
      {"--preview " + d + "/p.png " + d + "/generated", 1, d + "/generated/pack.ini:5: Sheet: generated:velmorine"},
      {"--preview " + d + "/p.png " + d + "/damaged", 1, d + "/damaged/pack.ini:5: Sheet: cards.png: "},
      {"--preview " + d + "/no/such/folder/p.png " + d + "/picture", 1, d + "/no/such/folder/p.png: "},
      {"--preview " + kept + " " + d + "/gone", 1, d + "/gone: "},
      {"--preview " + d + "/busy.png " + d + "/picture", 1, d + "/busy.png: it is a folder, not a file"},
      {"--size 10x10 " + d + "/picture", 2, ""},
      {"--preview " + d + "/p.png -o " + d + "/p.exe " + d + "/picture", 2, ""},
      {"--preview " + d + "/p.png --sheet-out " + d + "/s.dib " + d + "/picture", 2, ""},
      {"--preview " + d + "/p.png --stub " + d + "/s.exe " + d + "/picture", 2, ""},
      {d + "/picture --preview", 2, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const ToolRun run = RunPackmaker(c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, "");
    if (c.err.empty()) {
      EXPECT_EQ(run.err.rfind("usage: packmaker", 0), 0u) << run.err;
    } else {
      // rfind from position 0 tests for a prefix, so the wording after it is free; the newline
      // count then holds the message to one line.
      EXPECT_EQ(run.err.rfind(c.err, 0), 0u) << run.err;
      EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
    // Checked after each case, since all share one folder: a stray p.png is reported under the
    // arguments that made it.
    EXPECT_EQ(dir.Files(), (std::vector<std::string>{"busy.png/inside", "damaged/cards.png", "damaged/pack.ini",
                                                     "generated/pack.ini", "kept.png", "picture/cards.png",
                                                     "picture/pack.ini"}));
    EXPECT_EQ(ReadFile(kept), "what was there before");
  }
}

}  // namespace
