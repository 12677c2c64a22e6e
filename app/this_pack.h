// The pack this installer carries: the only pack-specific values in the
// code. The program start copies them into the pack identity.
#pragma once

constexpr int kThisPackNumber = 6;
constexpr char kThisPackTitle[] = "Velmorine";
constexpr char kThisPackTitleCyr[] = "\xC2\xE5\xEB\xEC\xEE\xF0\xE0";
