// The world outside the loopback address, stood in for: the browsers under
// test are given this as their proxy for every other host, so that nothing
// they are made to open (the maker's address in the About box) leaves the
// machine. Each request is answered with a small page of its own and kept in
// `requested` (its full URL, in order). HTTPS is answered too, through the
// tunnel a browser asks for with CONNECT, with a certificate made for the
// run, which the browsers are told to accept. (WebKitGTK speaks TLS to the
// proxy itself for HTTPS, which would have to trust that certificate: its
// HTTPS requests fail here, and still go nowhere else.)
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createServer as createHttpServer } from 'node:http';
import { createServer as createHttpsServer } from 'node:https';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

// A key and a self-signed certificate for any name, by Debian's openssl.
function makeCertificate() {
    const folder = mkdtempSync(join(tmpdir(), 'soundsize-stand-in-'));
    try {
        execFileSync('openssl', ['req', '-x509', '-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:prime256v1',
            '-nodes', '-days', '2', '-subj', '/CN=stand-in', '-keyout', join(folder, 'key.pem'),
            '-out', join(folder, 'certificate.pem')], { stdio: ['ignore', 'ignore', 'pipe'] });
        return { key: readFileSync(join(folder, 'key.pem')), cert: readFileSync(join(folder, 'certificate.pem')) };
    } finally {
        rmSync(folder, { recursive: true, force: true });
    }
}

// Resolves to { proxy: 'host:port', requested, close() }.
export async function startStandIn() {
    const requested = [];
    const answer = (scheme) => (request, response) => {
        const url = scheme === 'http' ? request.url : `https://${request.headers.host}${request.url}`;
        requested.push(url);
        response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8', 'Cache-Control': 'no-store' })
            .end(`<!DOCTYPE html><title>stand-in</title><p>${url.replace(/[<&]/g, '')}</p>\n`);
    };
    // TLS is taken over the tunnel a browser asks for with CONNECT.
    const tls = createHttpsServer(makeCertificate(), answer('https'));
    const proxy = createHttpServer(answer('http'));
    const sockets = new Set();
    proxy.on('connection', (socket) => {
        sockets.add(socket);
        socket.on('close', () => sockets.delete(socket));
    });
    proxy.on('connect', (request, socket) => {
        socket.write('HTTP/1.1 200 Connection established\r\n\r\n');
        tls.emit('connection', socket);
    });
    await new Promise((resolve, reject) => {
        proxy.once('error', reject);
        proxy.listen(0, '127.0.0.1', resolve);
    });
    return {
        proxy: `127.0.0.1:${proxy.address().port}`,
        requested,
        close: () => new Promise((done) => {
            for (const socket of sockets)
                socket.destroy();
            proxy.close(done);
        }),
    };
}
