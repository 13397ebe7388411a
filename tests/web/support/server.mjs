// The site's own static server on a free loopback port, one per test file.
import { startStaticServer } from '../../../web/tools/static_server.mjs';

// `port` 0 picks a free one; a test that stopped its server starts it again on the same port.
export async function serveSite(siteRoot, { host = '127.0.0.1', port: wanted = 0 } = {}) {
  const server = await startStaticServer({ siteRoot, host, port: wanted });
  const { port } = server.address();
  let running = true;
  return {
    port,
    origin: `http://${host}:${port}`,
    // Closes every open connection too, so a reload after this cannot reach the server at all.
    async stop() {
      if (!running) return;
      running = false;
      server.closeAllConnections();
      await new Promise((resolve) => server.close(resolve));
    },
  };
}
