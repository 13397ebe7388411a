// @ts-check
// Serves a built site folder:  node web/tools/serve.mjs --root DIR [--host ADDR] [--port N]
import { isIP } from 'node:net';
import { networkInterfaces } from 'node:os';
import { parseArgs } from 'node:util';
import { startStaticServer } from './static_server.mjs';

/**
 * @param {string} message
 * @returns {never}
 */
function fail(message) {
  console.error(`serve: ${message}`);
  process.exit(2);
}

/** @param {string} text */
function parsePort(text) {
  if (!/^[0-9]{1,5}$/.test(text)) fail(`--port takes a whole number from 1 to 65535, not '${text}'`);
  const port = Number(text);
  if (port < 1 || port > 65535) fail(`--port takes a whole number from 1 to 65535, not '${text}'`);
  return port;
}

// Only literal addresses: a name would be resolved, and could resolve somewhere unexpected.
/** @param {string} text */
function parseHost(text) {
  if (text !== 'localhost' && isIP(text) === 0) fail(`--host takes an IP address (or localhost), not '${text}'`);
  return text;
}

let options;
try {
  ({ values: options } = parseArgs({
    options: { root: { type: 'string' }, host: { type: 'string' }, port: { type: 'string' } },
    strict: true,
  }));
} catch (error) {
  fail(error instanceof Error ? error.message : String(error));
}
if (!options.root) fail('--root DIR names the site folder to serve');
const host = parseHost(options.host ?? '127.0.0.1');
const port = parsePort(options.port ?? '8080');

const server = await startStaticServer({ siteRoot: options.root, host, port }).catch((error) =>
  fail(error.code === 'EADDRINUSE' ? `port ${port} on ${host} is in use; pick another with --port N` : error.message),
);
/** @param {string} address */
const urlFor = (address) => `http://${address.includes(':') ? `[${address}]` : address}:${port}/`;
console.log(`Twofold is served at ${urlFor(host)} (Ctrl+C stops it)`);
if (host === '0.0.0.0' || host === '::') {
  const addresses = Object.values(networkInterfaces())
    .flat()
    .filter((entry) => entry !== undefined && !entry.internal && entry.family === 'IPv4');
  for (const entry of /** @type {import('node:os').NetworkInterfaceInfo[]} */ (addresses)) console.log(`  from another device on this network: ${urlFor(entry.address)}`);
}
const loopback = host === 'localhost' || host.startsWith('127.') || host === '::1';
if (!loopback) {
  console.log(
    'Over plain HTTP on a network address the game plays, but offline play and installing need ' +
      'a secure context: loopback or HTTPS.',
  );
}
for (const signal of ['SIGINT', 'SIGTERM']) {
  process.on(signal, () => {
    server.closeAllConnections();
    server.close(() => process.exit(0));
  });
}
