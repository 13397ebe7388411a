// What the page's classic scripts (web/fatal.js, web/support.js) give its modules. The type check
// takes every file of web/ as a module, so their globals are declared here.
declare function twofoldShowFatal(message: string): void;
declare var twofoldSupported: boolean;
declare function twofoldStarted(): void;
