// Serves a folder of static files on the loopback address, as the page
// needs them (the module's .wasm as application/wasm), and keeps the paths
// asked for. Run as a program it serves the built page and prints its URL:
//   node web/serve.mjs build-web/web/site [port]
import { createReadStream, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, normalize, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const types = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.mjs': 'text/javascript; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.wasm': 'application/wasm',
    '.webmanifest': 'application/manifest+json',
    '.svg': 'image/svg+xml',
    '.png': 'image/png',
};

// Resolves to { url, requested, close() }; `requested` lists each path
// asked for, in order.
export function serveSite(folder, port = 0) {
    const root = normalize(folder);
    const requested = [];
    const server = createServer((request, response) => {
        const path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
        requested.push(path);
        const file = normalize(join(root, path.endsWith('/') ? `${path}index.html` : path));
        let found = false;
        try {
            found = (file === root || file.startsWith(root + sep)) && statSync(file).isFile();
        } catch {
            found = false;
        }
        if (!found || request.method !== 'GET') {
            response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
            return;
        }
        response.writeHead(200, {
            'Content-Type': types[extname(file)] ?? 'application/octet-stream',
            'Cache-Control': 'no-cache',
        });
        createReadStream(file).pipe(response);
    });
    return new Promise((resolve, reject) => {
        server.once('error', reject);
        server.listen(port, '127.0.0.1', () => {
            resolve({
                url: `http://127.0.0.1:${server.address().port}/`,
                requested,
                close: () => new Promise((done) => server.close(done)),
            });
        });
    });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
    const [folder, port] = process.argv.slice(2);
    if (!folder) {
        console.error('usage: node serve.mjs FOLDER [PORT]');
        process.exit(2);
    }
    const { url } = await serveSite(folder, Number(port ?? 0));
    console.log(`The calculator is at ${url} (Ctrl+C stops it)`);
}
