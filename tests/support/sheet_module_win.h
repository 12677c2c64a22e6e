// Card sheets for tests: a patterned sheet whose every pixel is known, and a
// module (a resource-only copy of the test program) that carries a "PACK"
// bitmap resource of given bytes, or none.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/handles_win.h"
#include "tests/support/scratch_dir_win.h"

// 8 bits per pixel, rows bottom-up. Face columns 0 to 7 show a pattern of
// 128 colours that steps by 1 per column and by 3 per row, so a copy from a
// wrong place or upside down shows; column 8 is all one colour that appears
// nowhere else.
std::vector<uint8_t> MakeTestSheet(int width = 639, int height = 384);
// The colour at (x, y) of the sheet as displayed (row 0 at the top), for a
// face column.
uint32_t TestSheetFacePixel(int x, int y);
constexpr uint32_t kTestSheetBackColour = 0xFF00FF;  // magenta

class SheetModule {
 public:
  // Null: a module without the resource.
  explicit SheetModule(const std::vector<uint8_t>* pack);
  HINSTANCE Handle() const { return module_.Get(); }

 private:
  ScratchDir dir_;  // holds the module's file
  TModuleHandle module_;
};
