// Serves a folder of static files on the loopback address, as the page
// needs them (the module's .wasm as application/wasm), and keeps the paths
// asked for. Run as a program it serves the built page and prints its URL:
//   node web/serve.mjs build-web/web/site [port]
//
// Whatever a request holds, it gets an answer and the server goes on: a
// path that cannot be decoded gets 400, one outside the folder or not a
// file in it 404, a method other than GET and HEAD 405, a file that cannot
// be read 500 (or, once its headers are out, a closed connection).
import { constants } from 'node:fs';
import { open } from 'node:fs/promises';
import { createServer } from 'node:http';
import { extname, join, relative, resolve, sep } from 'node:path';
import { pipeline } from 'node:stream';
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

// What open() says of a path that names no file: answered as not found.
const missing = new Set(['ENOENT', 'ENOTDIR', 'ENAMETOOLONG']);

// Resolves to { url, requested, close() }; `requested` lists each path
// asked for, in order, decoded (as it came when it cannot be). The site
// paths in `withhold` (as '/soundsize_core.wasm') are answered as not
// found, so that a test can see the page without one of its files.
export function serveSite(folder, { port = 0, withhold = [] } = {}) {
    // Absolute, so that a file is inside it when its path starts with
    // `inside`, given relative or with a trailing slash alike.
    const root = resolve(folder);
    const inside = root.endsWith(sep) ? root : root + sep;
    const withheld = new Set(withhold);
    const requested = [];

    async function answer(request, response) {
        const asked = requestPath(request.url);
        const path = asked === null ? null : decoded(asked);
        requested.push(path ?? asked ?? request.url);
        if (request.method !== 'GET' && request.method !== 'HEAD') {
            send(request, response, 405, 'method not allowed', { Allow: 'GET, HEAD' });
            return;
        }
        if (path === null) {
            send(request, response, 400, 'bad request');
            return;
        }
        // No site file's name holds a NUL (which the file system would
        // refuse with an error of its own) or a backslash (a separator on
        // Windows).
        const file = join(root, path.endsWith('/') ? `${path}index.html` : path);
        if (path.includes('\0') || path.includes('\\') || !file.startsWith(inside)
                || withheld.has(`/${relative(root, file).split(sep).join('/')}`)) {
            send(request, response, 404, 'not found');
            return;
        }
        let handle;
        try {
            // Without waiting: opening a named pipe to read waits for a
            // writer, which would hold one of Node's few file threads for
            // good. A file's reads are the same either way.
            handle = await open(file, constants.O_RDONLY | constants.O_NONBLOCK);
        } catch (error) {
            if (!missing.has(error.code))
                throw error;
            send(request, response, 404, 'not found');
            return;
        }
        let size;
        try {
            const stats = await handle.stat();
            size = stats.isFile() ? stats.size : null;
        } catch (error) {
            await handle.close();
            throw error;
        }
        if (size === null) {
            // A folder asked for without its slash, a pipe, a device.
            await handle.close();
            send(request, response, 404, 'not found');
            return;
        }
        response.writeHead(200, {
            'Content-Type': types[extname(file)] ?? 'application/octet-stream',
            'Content-Length': size,
            'Cache-Control': 'no-cache',
        });
        if (request.method === 'HEAD') {
            await handle.close();
            response.end();
            return;
        }
        // A read that fails once the headers are out can only cut the
        // connection; pipeline destroys both streams then (and closes the
        // file), as it does when the client goes away.
        pipeline(handle.createReadStream(), response, () => {});
    }

    const server = createServer((request, response) => {
        // Errors of the connection itself (a client gone away) end only
        // that connection.
        request.on('error', () => {});
        response.on('error', () => {});
        // A request body is not wanted; it is read and dropped so that the
        // connection can take the next request.
        request.resume();
        answer(request, response).catch(() => {
            if (response.headersSent)
                response.destroy();
            else
                send(request, response, 500, 'the file could not be read');
        });
    });
    return new Promise((resolvePromise, reject) => {
        server.once('error', reject);
        server.listen(port, '127.0.0.1', () => {
            resolvePromise({
                url: `http://127.0.0.1:${server.address().port}/`,
                requested,
                close: () => new Promise((done) => server.close(done)),
            });
        });
    });
}

// The path of a request's target, still encoded: of "/path?query", or of
// "http://host/path", the absolute form that HTTP lets a client send; null
// for anything else ("*", garbage).
function requestPath(target) {
    if (target.startsWith('/'))
        return target.split(/[?#]/, 1)[0];
    try {
        const { protocol, pathname } = new URL(target);
        return protocol === 'http:' || protocol === 'https:' ? pathname : null;
    } catch {
        return null;
    }
}

// The path with its escapes decoded; null when one is malformed (a lone
// %, an escape cut short, bytes that are not UTF-8).
function decoded(path) {
    try {
        return decodeURIComponent(path);
    } catch {
        return null;
    }
}

// A short text answer, the same headers for HEAD as for GET, the text only
// for GET.
function send(request, response, status, text, headers = {}) {
    const body = Buffer.from(`${text}\n`);
    response.writeHead(status, {
        'Content-Type': 'text/plain; charset=utf-8',
        'Content-Length': body.length,
        'Cache-Control': 'no-cache',
        ...headers,
    });
    response.end(request.method === 'HEAD' ? undefined : body);
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
    const [folder, port = '0'] = process.argv.slice(2);
    if (!folder || !/^\d{1,5}$/.test(port) || Number(port) > 65535) {
        console.error('usage: node serve.mjs FOLDER [PORT]');
        process.exit(2);
    }
    const { url } = await serveSite(folder, { port: Number(port) });
    console.log(`The calculator is at ${url} (Ctrl+C stops it)`);
}
