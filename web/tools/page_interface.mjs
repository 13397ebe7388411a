// @ts-check
// Writes web/host/page_interface.js, the page's copy of every value it shares with the module,
// from the one C++ header that declares them (src/backends/web/page_interface.h).
//   node web/tools/page_interface.mjs           write it
//   node web/tools/page_interface.mjs --check   fail, saying what to run, when the copy is stale
// Plain node (18 or later), no packages.
import { readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const REPO = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
export const HEADER = 'src/backends/web/page_interface.h';
export const MODULE = 'web/host/page_interface.js';

const GROUP_OPEN = /^namespace ([a-z][a-z0-9_]*) \{$/;
const GROUP_CLOSE = /^\}  \/\/ namespace ([a-z][a-z0-9_]*)$/;
const CONSTANT = /^inline constexpr int32_t k([A-Z][A-Za-z0-9]*) = (-?[0-9]+);(?:\s+\/\/.*)?$/;
const IGNORED = /^(?:$|\/\/|#pragma once$|#include <cstdint>$|namespace twofold::page \{$|\}  \/\/ namespace twofold::page$)/;

/** @typedef {{ name: string, constants: [string, number][] }} Group */

// input_kind: InputKind; kNextFrame: NEXT_FRAME.
/** @param {string} name */
const groupName = (name) => name.split('_').map((word) => word[0].toUpperCase() + word.slice(1)).join('');
/** @param {string} name */
const constantName = (name) =>
  name.replace(/([a-z0-9])([A-Z])/g, '$1_$2').replace(/([A-Z])([A-Z][a-z])/g, '$1_$2').toUpperCase();

// The groups of the header in order, each { name, constants: [[name, value]] }; a line of any
// other form is an error naming it, so the header cannot drift from what the page gets.
/**
 * @param {string} text
 * @param {string} [file]
 * @returns {Group[]}
 */
export function parseHeader(text, file = HEADER) {
  /** @type {Group[]} */
  const groups = [];
  /** @type {Group | null} */
  let group = null;
  for (const [index, raw] of text.split('\n').entries()) {
    const line = raw.trim();
    /**
     * @param {string} why
     * @returns {never}
     */
    const fail = (why) => {
      throw new Error(`${file}:${index + 1}: ${why}: ${line}`);
    };
    /** @type {RegExpExecArray | null} */
    let match;
    if ((match = GROUP_OPEN.exec(line))) {
      if (group) fail('a group inside a group');
      const name = match[1];
      if (groups.some((other) => other.name === name)) fail('a group declared twice');
      group = { name, constants: [] };
      groups.push(group);
    } else if ((match = GROUP_CLOSE.exec(line))) {
      if (!group || group.name !== match[1]) fail('a group closed that is not open');
      group = null;
    } else if ((match = CONSTANT.exec(line))) {
      if (!group) fail('a value outside a group');
      const [, name, value] = match;
      if (group.constants.some(([other]) => other === name)) fail('a value declared twice in its group');
      group.constants.push([name, Number(value)]);
    } else if (!IGNORED.test(line)) {
      fail('not a form the page interface tool reads');
    }
  }
  if (group) throw new Error(`${file}: group ${group.name} is never closed`);
  if (!groups.some((g) => g.name === 'interface' && g.constants.some(([name]) => name === 'Version'))) {
    throw new Error(`${file}: no interface::kVersion`);
  }
  return groups;
}

/** @param {Group[]} groups */
export function moduleText(groups) {
  const lines = [
    '// @ts-check',
    `// Generated from ${HEADER} by web/tools/page_interface.mjs: do not edit. Run`,
    '// `node web/tools/page_interface.mjs` after changing the header; the tests fail while this is stale.',
  ];
  for (const { name, constants } of groups) {
    const fields = constants.map(([key, value]) => `  ${constantName(key)}: ${value},`);
    lines.push('', `export const ${groupName(name)} = Object.freeze({`, ...fields, '});');
  }
  return `${lines.join('\n')}\n`;
}

/** @param {string[]} args */
function main(args) {
  const check = args.includes('--check');
  const unknown = args.filter((arg) => arg !== '--check');
  if (unknown.length > 0) {
    console.error(`usage: node web/tools/page_interface.mjs [--check] (not ${unknown.join(' ')})`);
    return 2;
  }
  const wanted = moduleText(parseHeader(readFileSync(path.join(REPO, HEADER), 'utf8')));
  const target = path.join(REPO, MODULE);
  if (!check) {
    writeFileSync(target, wanted);
    return 0;
  }
  let committed = '';
  try {
    committed = readFileSync(target, 'utf8');
  } catch {
    // Missing reads as stale.
  }
  if (committed === wanted) return 0;
  console.error(`${MODULE} is stale: ${HEADER} changed since it was written; run node web/tools/page_interface.mjs`);
  return 1;
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  process.exitCode = main(process.argv.slice(2));
}
