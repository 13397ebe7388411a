// @ts-check
// Finds the characters the game can draw, from its C++ sources, so the font subset holds exactly
// what the game needs without anyone keeping a list by hand:
//   - every string literal in the scene builders' folder (src/assets/): captions, labels, titles;
//     it also takes the object names there, a handful of extra letters that cost a few bytes and
//     make a missed caption impossible;
//   - the string literals passed to a text-drawing call (`Text(...)`, `SetText(...)`) anywhere in
//     src/, such as the stand-in ad network's texts, or marked as drawn later (`ShownText(...)`,
//     the store's notice to the player);
//   - the digits and minus sign when such a call draws a number (`std::to_string`).
//   node web/tools/glyphs.mjs [SRC_DIR]   prints the characters, sorted, on one line
import { readdir, readFile } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const TEXT_CALLS = new Set(['Text', 'SetText', 'ShownText']);
const NUMBER_GLYPHS = '0123456789-';
/** @type {Record<string, string>} */
const SIMPLE_ESCAPES = { n: '\n', t: '\t', r: '\r', '"': '"', "'": "'", '\\': '\\', '?': '?', a: '\x07', b: '\b', f: '\f', v: '\v' };

/** @param {string} body */
function decodeEscapes(body) {
  return body.replace(/\\(x[0-9a-fA-F]+|[0-7]{1,3}|u[0-9a-fA-F]{4}|U[0-9a-fA-F]{8}|.)/g, (_, /** @type {string} */ code) => {
    if (code in SIMPLE_ESCAPES) return SIMPLE_ESCAPES[code];
    if (/^[0-7]/.test(code)) return String.fromCodePoint(parseInt(code, 8));
    if (/^[xuU]/.test(code)) return String.fromCodePoint(parseInt(code.slice(1), 16));
    return code;
  });
}

const RAW_STRING = /(?:u8|[uUL])?R"([^()\\\s]{0,16})\(/y;
const QUOTED = /(?:u8|[uUL])?(["'])((?:[^"'\\\n]|\\.|(?!\1)["'])*)\1/y;
// A number, digit separators included, so 1'000 does not start a character literal.
const NUMBER = /\.?[0-9](?:[eEpP][+-]|[0-9A-Za-z_.]|'(?=[0-9A-Za-z]))*/y;
const WORD = /[A-Za-z_][A-Za-z0-9_]*/y;

/**
 * @param {RegExp} pattern
 * @param {string} source
 * @param {number} at
 */
function match(pattern, source, at) {
  pattern.lastIndex = at;
  return pattern.exec(source);
}

/** @typedef {{ kind: 'word' | 'string' | 'punct', value: string }} Token */

/**
 * Splits C++ source into identifiers, string literals and single punctuation characters, leaving
 * out comments, character literals and preprocessor lines.
 * @param {string} source
 * @returns {Token[]}
 */
export function tokenize(source) {
  /** @type {Token[]} */
  const tokens = [];
  let i = 0;
  let lineStart = true;
  while (i < source.length) {
    const c = source[i];
    if (c === '\n') {
      lineStart = true;
      i += 1;
      continue;
    }
    if (c === ' ' || c === '\t' || c === '\r') {
      i += 1;
      continue;
    }
    if (lineStart && c === '#') {
      while (i < source.length && !(source[i] === '\n' && source[i - 1] !== '\\')) i += 1;
      continue;
    }
    lineStart = false;
    if (source.startsWith('//', i)) {
      while (i < source.length && source[i] !== '\n') i += 1;
      continue;
    }
    if (source.startsWith('/*', i)) {
      const end = source.indexOf('*/', i + 2);
      i = end < 0 ? source.length : end + 2;
      continue;
    }
    const raw = match(RAW_STRING, source, i);
    if (raw) {
      const closing = `)${raw[1]}"`;
      const start = i + raw[0].length;
      const end = source.indexOf(closing, start);
      if (end < 0) throw new Error('unterminated raw string literal');
      tokens.push({ kind: 'string', value: source.slice(start, end) });
      i = end + closing.length;
      continue;
    }
    const quoted = match(QUOTED, source, i);
    if (quoted) {
      if (quoted[1] === '"') tokens.push({ kind: 'string', value: decodeEscapes(quoted[2]) });
      i += quoted[0].length;
      continue;
    }
    const number = match(NUMBER, source, i);
    if (number) {
      i += number[0].length;
      continue;
    }
    const word = match(WORD, source, i);
    if (word) {
      tokens.push({ kind: 'word', value: word[0] });
      i += word[0].length;
      continue;
    }
    tokens.push({ kind: 'punct', value: c });
    i += 1;
  }
  return tokens;
}

/**
 * What the text-drawing calls in these tokens can draw.
 * @param {Token[]} tokens
 */
function drawnByTextCalls(tokens) {
  let text = '';
  for (let i = 0; i + 1 < tokens.length; i += 1) {
    if (tokens[i].kind !== 'word' || !TEXT_CALLS.has(tokens[i].value) || tokens[i + 1].value !== '(') continue;
    let depth = 0;
    for (let j = i + 1; j < tokens.length; j += 1) {
      const token = tokens[j];
      if (token.value === '(' && token.kind === 'punct') depth += 1;
      if (token.value === ')' && token.kind === 'punct' && --depth === 0) break;
      if (token.kind === 'string') text += token.value;
      if (token.kind === 'word' && token.value === 'to_string') text += NUMBER_GLYPHS;
    }
  }
  return text;
}

/**
 * The glyph set for sources given as [{ file, source }], files relative to the source folder.
 * @param {{ file: string, source: string }[]} files
 */
export function glyphsOf(files) {
  let text = '';
  for (const { file, source } of files) {
    const tokens = tokenize(source);
    const inAssets = file.split(/[\\/]/)[0] === 'assets';
    for (const token of tokens) if (inAssets && token.kind === 'string') text += token.value;
    text += drawnByTextCalls(tokens);
  }
  /** @param {string} ch */
  const code = (ch) => /** @type {number} */ (ch.codePointAt(0));
  const glyphs = new Set([...text].filter((ch) => code(ch) >= 0x20 && ch !== '\x7f'));
  return [...glyphs].sort((a, b) => code(a) - code(b)).join('');
}

/**
 * @param {string} root
 * @param {string} [folder]
 * @returns {Promise<{ file: string, source: string }[]>}
 */
async function sourceFiles(root, folder = '') {
  const entries = await readdir(path.join(root, folder), { withFileTypes: true });
  const files = [];
  for (const entry of entries.sort((a, b) => a.name.localeCompare(b.name))) {
    const relative = path.join(folder, entry.name);
    if (entry.isDirectory()) files.push(...(await sourceFiles(root, relative)));
    else if (/\.(cpp|h)$/.test(entry.name)) files.push({ file: relative, source: await readFile(path.join(root, relative), 'utf8') });
  }
  return files;
}

/** @param {string} srcRoot */
export async function glyphsOfSourceTree(srcRoot) {
  return glyphsOf(await sourceFiles(srcRoot));
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const here = path.dirname(fileURLToPath(import.meta.url));
  const srcRoot = process.argv[2] ?? path.join(here, '..', '..', 'src');
  process.stdout.write(`${await glyphsOfSourceTree(srcRoot)}\n`);
}
