/*
 * Builds a card sheet whose pixels follow a formula, and a module file to carry it. The sheet's
 * palette and the expected face colours come from the same function, so a test can predict a
 * copied pixel. The module is a copy of the test program with its resources replaced, mapped as
 * data so that none of its code runs.
 */
#include "tests/support/sheet_module_win.h"

#include "platform/module_path.h"
#include "tests/common/packed_dib.h"

namespace {

constexpr uint8_t kBackIndex = 200;

uint32_t PaletteColour(int index) {
  if (index == kBackIndex) return kTestSheetBackColour;
  return static_cast<uint32_t>(2 * index) | static_cast<uint32_t>(255 - 2 * index) << 8 | 77u << 16;
}

// Colour tables hold blue in the low byte.
uint32_t SwapRedBlue(uint32_t rgb) { return (rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16; }

}  // namespace

uint32_t TestSheetFacePixel(int x, int y) { return PaletteColour((x + 3 * y) & 127); }

std::vector<uint8_t> MakeTestSheet(int width, int height) {
  std::vector<uint8_t> table(1024);
  for (int i = 0; i < 256; ++i) pe::Put32(table, 4 * static_cast<size_t>(i), SwapRedBlue(PaletteColour(i)));
  // DIB rows are padded to 4 bytes: 639 becomes 640.
  const size_t stride = (static_cast<size_t>(width) + 3) / 4 * 4;
  std::vector<uint8_t> rows(stride * height);
  // Faces take eight of nine equal columns: 639 / 9 * 8 = 568, where the back begins.
  const int back_left = width / 9 * 8;
  for (int y = 0; y < height; ++y) {
    uint8_t* row = rows.data() + stride * static_cast<size_t>(height - 1 - y);
    for (int x = 0; x < width; ++x)
      row[x] = x >= back_left ? kBackIndex : static_cast<uint8_t>((x + 3 * y) & 127);
  }
  return PackedDib(width, height, 8, 0, table, rows);
}

SheetModule::SheetModule(const std::vector<uint8_t>* pack) {
  const std::string path = dir_ / "sheet.exe";
  CopyFileA(ApplicationExeName().c_str(), path.c_str(), FALSE);
  // Dropping every resource first leaves only the one written here.
  HANDLE update = BeginUpdateResourceA(path.c_str(), TRUE);
  // Without a pack the update is still committed, which strips the copy of its resources.
  if (update && pack)
    UpdateResourceA(update, RT_BITMAP, "PACK", MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL),
                    const_cast<uint8_t*>(pack->data()), static_cast<DWORD>(pack->size()));
  if (update) EndUpdateResourceA(update, FALSE);
  module_.Reset(LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
}
