// Which characters the font subset gets from the game's sources.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { glyphsOf, glyphsOfSourceTree } from '../../web/tools/glyphs.mjs';
import path from 'node:path';
import { REPO } from './support/sites.mjs';

const sorted = (text) => [...new Set(text)].sort().join('');

describe('the glyphs found in a source file', () => {
  const cases = [
    ['every literal in a scene builder', 'assets/menu.cpp', 'AddButton(canvas, "Go", "3 x 3");', 'Go3 x'],
    ['nothing from an include line or a comment', 'assets/a.cpp', '#include "zzz.h"\n// "qqq"\n/* "jjj" */\nAddLabel("ok");', 'ko'],
    ['a continued preprocessor line', 'assets/a.cpp', '#define A "zz" \\\n  "qq"\nAddLabel("b");', 'b'],
    ['escapes decoded', 'assets/a.cpp', 'AddLabel("a\\"b\\x41\\101");', 'A"ab'],
    ['a raw string', 'assets/a.cpp', 'AddLabel(R"x(y)"z)x");', ')"yz'],
    ['no character literal, nor a digit separator taken for one', 'assets/a.cpp', "int n = 1'000; char c = 'q'; AddLabel(\"p\");", 'p'],
    ['outside the builders, only what a text call draws', 'platform/draw/ads.cpp', 'Log("nope"); emit.Text({x, f(y)}, "Ad here", 1.0f);', ' Adehr'],
    ['a number drawn by a text call', 'boardscene/score.cpp', 'label->SetText(std::to_string(score));', '-0123456789'],
    ['a line marked as drawn later', 'engine/store_reporter.cpp', 'Say("no"); return ShownText("Full: yes");', ' :Fllsuye'],
    ['a text call spread over lines', 'platform/ads.cpp', 'emit.Text(\n  close,\n  "Close",\n  30.0f);', 'Close'],
    ['nothing from other files', 'platform/log.cpp', 'Line("never drawn");', ''],
  ];
  for (const [name, file, source, expected] of cases) {
    test(name, () => assert.equal(glyphsOf([{ file, source }]), sorted(expected)));
  }
});

test("the game's sources give the digits and the letters of the menu, the board, the stand-in ads and the store's notice", async () => {
  const glyphs = await glyphsOfSourceTree(path.join(REPO, 'src'));
  const notices = ['Bests cannot be saved: storage is full', 'Bests cannot be read: storage is off'];
  for (const shown of ['0123456789', 'Twofold', 'SCORE', 'BEST', 'Leave the game?', 'Your ad here', 'Close', ...notices]) {
    for (const ch of shown) assert.ok(glyphs.includes(ch), `${JSON.stringify(ch)} of ${JSON.stringify(shown)}`);
  }
});
