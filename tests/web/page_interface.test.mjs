// The page's copy of the values it shares with the module is written from the one header, and a
// header the tool cannot read exactly is refused, naming the line.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { HEADER, MODULE, moduleText, parseHeader } from '../../web/tools/page_interface.mjs';
import * as shared from '../../web/host/page_interface.js';
import { REPO } from './support/sites.mjs';

test('the committed module is the one the header makes, and the host reads it', () => {
  const groups = parseHeader(readFileSync(path.join(REPO, HEADER), 'utf8'));
  assert.equal(readFileSync(path.join(REPO, MODULE), 'utf8'), moduleText(groups), `${MODULE} is stale`);
  assert.equal(shared.InputKind.DOWN, 0);
  assert.equal(shared.InputRecord.X_OFFSET, 8);
  assert.equal(shared.Wake.ON_INPUT, 2);
  assert.equal(typeof shared.Interface.VERSION, 'number');
});

test('a header is read group by group, names turned into the page\'s', () => {
  const header = [
    '#pragma once',
    '// a comment',
    '#include <cstdint>',
    'namespace twofold::page {',
    'namespace interface {',
    'inline constexpr int32_t kVersion = 3;',
    '}  // namespace interface',
    'namespace draw_header {',
    'inline constexpr int32_t kAreaX = 4;  // the area',
    'inline constexpr int32_t kMissing = -1;',
    '}  // namespace draw_header',
    '}  // namespace twofold::page',
  ].join('\n');
  const text = moduleText(parseHeader(header));
  assert.match(text, /^\/\/ @ts-check\n\/\/ Generated from .* do not edit/);
  assert.match(text, /export const DrawHeader = Object\.freeze\(\{\n {2}AREA_X: 4,\n {2}MISSING: -1,\n\}\);/);
  assert.match(text, /export const Interface = Object\.freeze\(\{\n {2}VERSION: 3,\n\}\);/);
});

test('a line of another form is refused with its line number', () => {
  const version = 'namespace interface {\ninline constexpr int32_t kVersion = 1;\n}  // namespace interface\n';
  const cases = [
    ['a value of another type', `${version}namespace wake {\nconstexpr int kAfter = 1;\n}  // namespace wake`, /:5: not a form/],
    ['a value outside a group', `${version}inline constexpr int32_t kStray = 1;`, /:4: a value outside a group/],
    ['a value declared twice', `${version}namespace wake {\ninline constexpr int32_t kA = 1;\ninline constexpr int32_t kA = 2;\n}  // namespace wake`, /:6: a value declared twice/],
    ['a group inside a group', `${version}namespace a {\nnamespace b {`, /:5: a group inside a group/],
    ['a group never closed', `${version}namespace wake {`, /group wake is never closed/],
    ['a hex value', `${version}namespace wake {\ninline constexpr int32_t kA = 0x10;\n}  // namespace wake`, /:5: not a form/],
    ['no version', 'namespace wake {\n}  // namespace wake', /no interface::kVersion/],
  ];
  for (const [name, header, message] of cases) assert.throws(() => parseHeader(header, 'h'), message, name);
});
