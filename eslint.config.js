// ESLint for every JavaScript file of the tree (npx eslint .), run by scripts/web_test.sh: a few
// rules that catch real faults, and for each file the globals of the place it runs in, so a page
// module that reaches for node's `process` (or a tool for `document`) is caught. The type check
// (jsconfig.json) does the rest.
import globals from 'globals';

const PAGE = ['web/*.js', 'web/host/**/*.js', 'tests/web/fixtures/*.js'];
const WORKER = ['web/sw.js'];
// Classic scripts that run before any module, in engines too old for the modules too.
const OLD_BROWSERS = ['web/nomodule.js', 'web/fatal.js', 'web/support.js'];
// What those classic scripts give the page's modules.
const PAGE_SCRIPT_GLOBALS = { twofoldShowFatal: 'readonly', twofoldSupported: 'readonly', twofoldStarted: 'readonly' };
// Node's tests and tools hand functions to the browser to run there (page.evaluate).
const DRIVES_BROWSER = ['tests/web/**/*.mjs', 'bench/**/*.mjs', 'web/tools/**/*.mjs'];

// The type check (jsconfig.json) covers the files that start with `// @ts-check`; under web/ that
// must be every one, so a new file cannot slip past it.
const typeChecked = {
  meta: { type: 'problem', schema: [], messages: { missing: 'Start the file with // @ts-check: the type check covers only the files that do.' } },
  create(context) {
    return {
      Program(node) {
        const first = context.sourceCode.getAllComments()[0];
        if (first?.type !== 'Line' || first.value.trim() !== '@ts-check' || first.range[0] !== 0) context.report({ node, messageId: 'missing' });
      },
    };
  },
};

export default [
  { ignores: ['build/', 'node_modules/'] },
  {
    linterOptions: { reportUnusedDisableDirectives: 'error' },
    languageOptions: { ecmaVersion: 2022, sourceType: 'module' },
    rules: {
      'no-undef': 'error',
      'no-unused-vars': ['error', { args: 'after-used', argsIgnorePattern: '^_', caughtErrors: 'all', caughtErrorsIgnorePattern: '^_' }],
      eqeqeq: 'error',
      'prefer-const': 'error',
    },
  },
  {
    files: ['web/**/*.js', 'web/**/*.mjs'],
    plugins: { twofold: { rules: { 'type-checked': typeChecked } } },
    rules: { 'twofold/type-checked': 'error' },
  },
  { files: ['**/*.js', '**/*.mjs'], ignores: [...PAGE, ...DRIVES_BROWSER], languageOptions: { globals: globals.node } },
  { files: DRIVES_BROWSER, languageOptions: { globals: { ...globals.node, ...globals.browser } } },
  { files: PAGE, ignores: [...WORKER, ...OLD_BROWSERS], languageOptions: { globals: { ...globals.browser, ...PAGE_SCRIPT_GLOBALS } } },
  { files: WORKER, languageOptions: { sourceType: 'script', globals: globals.serviceworker } },
  // It must parse in browsers that know only the oldest JavaScript.
  { files: OLD_BROWSERS, languageOptions: { ecmaVersion: 5, sourceType: 'script', globals: { ...globals.browser, twofoldShowFatal: 'readonly' } } },
];
