/*
 * Turns a command id into the style entry it writes and the encoding of its value. A short list of
 * known commands is spread at compile time over an array with one slot for each id in the range.
 * FindStyleCommand then needs only a bounds check and an index, and ids not listed come back as
 * resets.
 */
#include "style_command_table.h"

#include "effects/style_commands.h"

namespace {

using E = StyleEncoding;

// Order is free, but if an id appeared twice the later row would win. The entry must be a valid
// index even for encodings that ignore it, because ApplyStyleCommand forms a reference to it
// before looking at the encoding.
constexpr StyleCommand kCommands[] = {
    {0x10000485, 0, E::Percent}, {0x100004bc, 0, E::Percent}, {0x100004c2, 0, E::Percent},
    {0x100004c4, 0, E::Percent}, {0x100004c8, 0, E::Percent},
    {0x10000484, 1, E::Percent}, {0x1000048a, 1, E::Percent}, {0x100004bd, 1, E::Percent},
    {0x100004c5, 1, E::Percent},
    {0x1000048c, 2, E::Percent}, {0x1000049b, 2, E::Percent}, {0x100004a1, 2, E::Percent},
    {0x100004a4, 2, E::Percent}, {0x100004a7, 2, E::Percent}, {0x100004af, 2, E::Percent},
    {0x100004b2, 2, E::Percent}, {0x100004b5, 2, E::Percent}, {0x100004c6, 2, E::Percent},
    {0x100004cc, 2, E::Percent}, {0x100004ce, 2, E::Percent},
    {0x10000486, 3, E::Percent}, {0x100004be, 3, E::Percent},
    {0x10000493, 4, E::Percent}, {0x100004aa, 4, E::Percent}, {0x100004b7, 4, E::Percent},
    {0x100004b9, 4, E::Percent},
    {0x100004a9, 5, E::Percent},
    {0x10000494, 6, E::Percent},
    {0x1000048d, 1, E::Colour}, {0x10000490, 1, E::Colour}, {0x10000497, 1, E::Colour},
    {0x1000049a, 1, E::Colour}, {0x1000049d, 1, E::Colour}, {0x100004a0, 1, E::Colour},
    {0x100004a3, 1, E::Colour}, {0x100004a6, 1, E::Colour}, {0x100004ca, 1, E::Colour},
    {0x100004d0, 1, E::Colour}, {0x100004d1, 1, E::Colour},
    {0x1000048f, 2, E::Colour}, {0x10000491, 2, E::Colour}, {0x100004c0, 2, E::Colour},
    {0x10000495, 3, E::Colour},
    {0x1000048e, 4, E::Colour},
    {0x100004bb, 5, E::Colour},
    {0x10000498, 2, E::Plain}, {0x1000049e, 2, E::Plain},
    {0x10000488, 7, E::Plain},
    {0x100004c7, 1, E::Switch},
    {0x100004c9, 4, E::Switch},
    {0x100004d2, 0, E::LineWidth}, {0x100004d3, 0, E::LineWidth}, {0x100004d4, 0, E::LineWidth},
    {0x100004d5, 0, E::LineWidth}, {0x100004d6, 0, E::LineWidth}, {0x100004d7, 0, E::LineWidth},
    {0x100004d8, 0, E::LineWidth}, {0x100004d9, 0, E::LineWidth}, {0x100004da, 0, E::LineWidth},
    {0x100004db, 0, E::LineWidth}, {0x100004dc, 0, E::LineWidth}, {0x100004dd, 0, E::LineWidth},
    {0x100004ae, 4, E::Reflection}, {0x100004b1, 4, E::Reflection}, {0x100004b4, 4, E::Reflection},
    {kChooseBumpCommand, 6, E::ChooseBump},
    {kSketchSetCommand, 3, E::SketchSet},
    {kBumpSwitchCommand, 0, E::Ignore},
};

constexpr int kRangeSize = kLastStyleCommand - kFirstStyleCommand + 1;

// The whole range, one slot per id, resets where no command is listed.
struct Lookup {
  StyleCommand slots[kRangeSize];
  constexpr Lookup() : slots() {
    // Resets go in first so that the listed commands can overwrite them; the other order would
    // wipe the list.
    for (int i = 0; i < kRangeSize; ++i) slots[i] = {kFirstStyleCommand + i, 0, E::Reset};
    for (const StyleCommand& c : kCommands) slots[c.id - kFirstStyleCommand] = c;
  }
};
// Being constexpr, a listed id outside the range stops the build, since the write past the array
// is not a constant expression.
constexpr Lookup kLookup;

}  // namespace

const StyleCommand* FindStyleCommand(int id) {
  // An id below the first wraps to a huge unsigned number, so one comparison rejects both sides:
  // one below the first gives 0xFFFFFFFF.
  const unsigned offset = static_cast<unsigned>(id) - static_cast<unsigned>(kFirstStyleCommand);
  if (offset >= static_cast<unsigned>(kRangeSize)) return nullptr;
  return &kLookup.slots[offset];
}
