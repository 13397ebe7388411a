// The site's own static server on a free loopback port, one per test file.
import { startStaticServer } from '../../../web/tools/static_server.mjs';

// `port` 0 picks a free one; a test that stopped its server starts it again on the same port.
export async function serveSite(siteRoot, { host = '127.0.0.1', port: wanted = 0 } = {}) {
  const server = await startStaticServer({ siteRoot, host, port: wanted });
  const { port } = server.address();
  let running = true;
  // Every answer sent, in order: what was asked (and in which encodings, for what: the request's
  // fetch destination), the status and the encoding.
  const answers = [];
  // Ahead of the server's own handler, so that its writeHead is seen.
  server.prependListener('request', (request, response) => {
    const answer = { path: request.url.split('?')[0], accepted: request.headers['accept-encoding'], destination: request.headers['sec-fetch-dest'], status: 0, encoding: undefined };
    const writeHead = response.writeHead.bind(response);
    response.writeHead = (status, headers) => {
      answer.status = status;
      answer.encoding = headers?.['Content-Encoding'];
      return writeHead(status, headers);
    };
    response.on('finish', () => answers.push(answer));
  });
  return {
    port,
    answers,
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
