// web/serve.mjs, which serves the page to its tests and to
// scripts/serve-web.sh: every request gets an answer, none reaches outside
// the folder, and none ends the server. It runs in this process, given its
// folder with a trailing slash, so that none outlives the test: an error
// that would end it (which the test runner catches and reports) leaves the
// request unanswered, and the answer's time limit names the request. It is
// spoken to over raw sockets, so that requests no HTTP client would send get
// through as they are.
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { once } from 'node:events';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { connect } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { createInterface } from 'node:readline';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { serveSite } from '../serve.mjs';

// The site, and beside it what no request may reach: a file in the folder
// above, and one in a folder whose name starts with the site's.
const base = mkdtempSync(join(tmpdir(), 'soundsize-serve-'));
const site = join(base, 'site');
const page = '<!DOCTYPE html><html lang="ru"><title>served</title></html>\n';
mkdirSync(join(site, 'sub'), { recursive: true });
mkdirSync(join(base, 'site-other'));
writeFileSync(join(site, 'index.html'), page);
writeFileSync(join(site, 'style.css'), 'body { margin: 0; }\n');
writeFileSync(join(site, 'core.wasm'), Buffer.from([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0]));
writeFileSync(join(site, 'sub', 'note.txt'), 'a folder without index.html\n');
// On Windows a backslash separates folders: no name holding one is served.
writeFileSync(join(site, 'back\\slash.txt'), 'a backslash in the name\n');
writeFileSync(join(base, 'secret.txt'), 'outside the site\n');
writeFileSync(join(base, 'site-other', 'secret.txt'), 'outside the site\n');
// A link to itself cannot be opened (ELOOP); the process's own memory can
// be, and its first read fails (EIO, nothing is mapped at 0), after the
// headers.
symlinkSync('loop', join(site, 'loop'));
symlinkSync('/proc/self/mem', join(site, 'unreadable.bin'));
// Opened to read, a named pipe waits for a writer, which never comes.
execFileSync('mkfifo', [join(site, 'pipe')]);

let server;
let port;
before(async () => {
    server = await serveSite(`${site}/`);
    port = Number(new URL(server.url).port);
});
after(async () => {
    await server?.close();
    rmSync(base, { recursive: true, force: true });
});

// Sends `request` (text or bytes, as it is) on a new connection and reads
// until the server closes it, as it does after answering "Connection:
// close" or a request it cannot parse: { status (null when nothing came),
// headers (names in lower case), body (bytes) }. The connection stays open
// for writing, as a browser's does: Node's server drops the answers of a
// connection that the client has half closed. An answer takes
// milliseconds; none within 30 seconds (far above, for a loaded machine)
// fails, naming the request.
let lastSent = 'nothing';
async function exchange(request, toPort = port) {
    lastSent = JSON.stringify(String(request).slice(0, 80));
    const socket = connect(toPort, '127.0.0.1');
    const received = [];
    socket.on('data', (chunk) => received.push(chunk));
    // A reset: what came before it is the answer.
    socket.on('error', () => {});
    let unanswered = false;
    socket.setTimeout(30000, () => {
        unanswered = true;
        socket.destroy();
    });
    const ended = new Promise((resolve) => socket.on('close', resolve));
    socket.write(request);
    await ended;
    if (unanswered)
        throw new Error(`no answer within 30 s to ${lastSent}`);
    const answer = Buffer.concat(received);
    const split = answer.indexOf('\r\n\r\n');
    const head = answer.subarray(0, split < 0 ? answer.length : split).toString('latin1').split('\r\n');
    const status = /^HTTP\/1\.1 (\d{3}) /.exec(head[0]);
    const headers = Object.fromEntries(head.slice(1).map((line) => {
        const colon = line.indexOf(':');
        return [line.slice(0, colon).toLowerCase(), line.slice(colon + 1).trim()];
    }));
    return { status: status ? Number(status[1]) : null, headers, body: split < 0 ? Buffer.alloc(0) : answer.subarray(split + 4) };
}
const requestOf = (line) => `${line} HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n`;

// [what, request line (or with `raw`, the whole request as sent), status].
// A status of null: any answer, or a closed connection.
const secret = join(base, 'secret.txt');
const badRequests = [
    ['an escape cut short', 'GET /%E0%A4%A', 400],
    ['a lone percent sign', 'GET /index.html%', 400],
    ['an escape that is not hexadecimal', 'GET /%zz.html', 400],
    ['escaped bytes that are not UTF-8', 'GET /%C0%AF', 400],
    ['the folder above', 'GET /../secret.txt', 404],
    ['the folder above, encoded', 'GET /%2e%2e%2fsecret.txt', 404],
    ['the folder above, its dots encoded', 'GET /%2E%2E/secret.txt', 404],
    ['the folder above, through a subfolder', 'GET /sub/../../secret.txt', 404],
    ['a folder beside, whose name starts with the site\'s', 'GET /../site-other/secret.txt', 404],
    ['backslashes', 'GET /..\\secret.txt', 404],
    ['backslashes, encoded', 'GET /..%5Csecret.txt', 404],
    ['a name with a backslash', 'GET /back%5Cslash.txt', 404],
    ['an encoded NUL byte', 'GET /index.html%00', 404],
    ['an encoded NUL byte before an extension', 'GET /index.html%00.png', 404],
    ['an absolute path', `GET /${secret}`, 404],
    ['an absolute path, encoded', `GET /${encodeURIComponent(secret)}`, 404],
    ['a target that is not a path', `GET ${encodeURIComponent(secret)}`, 400],
    ['the absolute form, up a folder', 'GET http://127.0.0.1/../secret.txt', 404],
    ['the absolute form, another scheme', `GET file://${secret}`, 400],
    ['a folder without index.html', 'GET /sub/', 404],
    ['a folder by its name', 'GET /sub', 404],
    ['a file that is not there', 'GET /missing.js', 404],
    ['a path longer than a file name can be', `GET /${'a'.repeat(5000)}`, 404],
    ['a link that loops', 'GET /loop', 500],
    ['a named pipe', 'GET /pipe', 404],
    ['a file whose read fails after its headers', 'GET /unreadable.bin', null],
    ['POST', 'POST /', 405],
    ['PUT', 'PUT /index.html', 405],
    ['DELETE', 'DELETE /index.html', 405],
    ['PATCH', 'PATCH /', 405],
    ['OPTIONS *', 'OPTIONS *', 405],
    ['POST with a body', { raw: 'POST / HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\nConnection: close\r\n\r\nhello' }, 405],
    ['a raw NUL byte in the path', { raw: 'GET /index.html\0 HTTP/1.1\r\nHost: x\r\n\r\n' }, 400],
    ['a path longer than a request\'s header may be', `GET /${'a'.repeat(20000)}`, 431],
    ['a method HTTP does not have', 'BREW /', 400],
    ['a request line that is not HTTP', { raw: 'hello there\r\n\r\n' }, 400],
    ['bytes that are not text', { raw: Buffer.from([0x16, 0x03, 0x01, 0x02, 0x00, 0x01, 0x00, 0xff, 0xfe, 0x0d, 0x0a]) }, 400],
];

test('every bad request gets its answer, and the server goes on', async () => {
    for (const [what, request, status] of badRequests) {
        const answer = await exchange(request.raw ?? requestOf(request));
        if (status !== null)
            assert.equal(answer.status, status, what);
        if (status === 405)
            assert.equal(answer.headers.allow, 'GET, HEAD', what);
        assert.doesNotMatch(answer.body.toString('latin1'), /outside the site|a backslash in the name/, what);
    }
    const answer = await exchange(requestOf('GET /'));
    assert.equal(answer.status, 200, `the page after the bad requests (last sent: ${lastSent})`);
    assert.equal(answer.body.toString(), page);
});

// [path, status, Content-Type]: HEAD answers as GET does, without the body.
const headCases = [
    ['/', 200, 'text/html; charset=utf-8'],
    ['/style.css?v=2', 200, 'text/css; charset=utf-8'],
    ['/core.wasm', 200, 'application/wasm'],
    ['/missing.js', 404, 'text/plain; charset=utf-8'],
    ['/sub/', 404, 'text/plain; charset=utf-8'],
    ['/../secret.txt', 404, 'text/plain; charset=utf-8'],
    ['/%E0%A4%A', 400, 'text/plain; charset=utf-8'],
];

test('HEAD gets the headers that GET gets, and no body', async () => {
    for (const [path, status, type] of headCases) {
        const got = await exchange(requestOf(`GET ${path}`));
        const head = await exchange(requestOf(`HEAD ${path}`));
        assert.equal(got.status, status, `GET ${path}`);
        assert.equal(head.status, status, `HEAD ${path}`);
        assert.equal(got.headers['content-type'], type, `GET ${path}`);
        assert.equal(got.headers['cache-control'], 'no-cache', `GET ${path}`);
        assert.equal(got.headers['content-length'], String(got.body.length), `GET ${path}`);
        for (const name of ['content-type', 'content-length', 'cache-control'])
            assert.equal(head.headers[name], got.headers[name], `HEAD ${path}: ${name}`);
        assert.equal(head.body.length, 0, `HEAD ${path}`);
        if (status === 200) {
            const file = path === '/' ? 'index.html' : path.slice(1).split('?')[0];
            assert.deepEqual(got.body, readFileSync(join(site, file)), `GET ${path}`);
        }
    }
});

// [path asked for, status]: a withheld file is not found however it is
// asked for, and the rest of the site is served.
const withheldCases = [
    ['/core.wasm', 404],
    ['/core.wasm?v=2', 404],
    ['/%63ore.wasm', 404],
    ['/', 404],
    ['/index.html', 404],
    ['/style.css', 200],
];

test('the files withheld are not found, the others are served', async () => {
    const withholding = await serveSite(site, { withhold: ['/core.wasm', '/index.html'] });
    try {
        const withholdingPort = Number(new URL(withholding.url).port);
        for (const [path, status] of withheldCases) {
            for (const method of ['GET', 'HEAD']) {
                const answer = await exchange(requestOf(`${method} ${path}`), withholdingPort);
                assert.equal(answer.status, status, `${method} ${path}`);
            }
        }
        assert.deepEqual(withholding.requested, withheldCases.flatMap(([path]) => {
            const decoded = decodeURIComponent(path.split('?')[0]);
            return [decoded, decoded];
        }));
    } finally {
        await withholding.close();
    }
});

// As serve-web.sh starts it: the folder and a port, 0 for any free one.
// Each run is stopped after 30 seconds at most, far above the moment it
// takes, so that none outlives the test.
function runProgram(args, stdio) {
    const child = spawn(process.execPath, [fileURLToPath(new URL('../serve.mjs', import.meta.url)), ...args], { stdio });
    const limit = setTimeout(() => child.kill(), 30000);
    child.on('exit', () => clearTimeout(limit));
    return child;
}

test('as a program it serves the folder given and prints its address; a port that is not one is refused', async () => {
    const serving = runProgram([`${site}/`, '0'], ['ignore', 'pipe', 'inherit']);
    try {
        const [line] = await Promise.race([once(createInterface({ input: serving.stdout }), 'line'),
            once(serving, 'exit').then(([status]) => { throw new Error(`it ended at its start (${status})`); })]);
        const printed = /^The calculator is at http:\/\/127\.0\.0\.1:(\d+)\/ /.exec(line);
        assert.ok(printed, `it printed "${line}"`);
        const answer = await exchange(requestOf('GET /'), Number(printed[1]));
        assert.equal(answer.status, 200);
        assert.equal(answer.body.toString(), page);
    } finally {
        serving.kill();
    }
    for (const port of ['http', '-1', '65536', '80x']) {
        const refused = runProgram([site, port], ['ignore', 'ignore', 'pipe']);
        const told = [];
        refused.stderr.on('data', (chunk) => told.push(chunk));
        const [status] = await once(refused, 'exit');
        assert.equal(status, 2, `port ${port}`);
        assert.match(Buffer.concat(told).toString(), /^usage: /, `port ${port}`);
    }
});
