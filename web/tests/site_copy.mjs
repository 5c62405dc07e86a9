// Imported before browser.mjs by a test that changes the served site: the
// built site is copied to a temporary folder, which SOUNDSIZE_WEB_SITE then
// names, so that browser.mjs serves the copy. The copy goes when the test
// file ends.
import { cpSync, existsSync, mkdtempSync, readFileSync, renameSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after } from 'node:test';

export const siteCopy = mkdtempSync(join(tmpdir(), 'soundsize-site-'));
cpSync(process.env.SOUNDSIZE_WEB_SITE, siteCopy, { recursive: true });
process.env.SOUNDSIZE_WEB_SITE = siteCopy;
after(() => rmSync(siteCopy, { recursive: true, force: true }));

const worker = join(siteCopy, 'service-worker.js');
const setAside = join(siteCopy, 'service-worker.js.aside');

// The worker's script taken away, and brought back.
export function withoutWorker() {
    renameSync(worker, setAside);
}
export function withWorker() {
    if (existsSync(setAside))
        renameSync(setAside, worker);
}

// The worker of a new build: another digest names its cache. Returns that
// cache's name.
export function updateWorker() {
    const script = readFileSync(worker, 'utf8');
    const digest = script.match(/`\$\{cachePrefix\}([0-9a-f]+)`/)?.[1];
    if (!digest)
        throw new Error('the service worker names no cache by a digest');
    const newer = `${digest[0] === '0' ? '1' : '0'}${digest.slice(1)}`;
    writeFileSync(worker, script.replace(digest, newer));
    return `soundsize-${newer}`;
}
