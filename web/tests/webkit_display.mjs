// WebKitGTK's MiniBrowser on an X display of its own: the Xvfb display each
// page has, the window given the keyboard focus there, and the window sized
// so that its page shows the viewport a test asks for. For
// webkit_engine.mjs.
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';

import { startChild, stopChild } from './child_processes.mjs';
import { waitLimitMs } from './engine_facts.mjs';

// An Xvfb display, numbered by Xvfb itself; large enough for a phone's
// window at three device pixels to the CSS pixel.
export async function startDisplay() {
    const xvfb = startChild(process.env.SOUNDSIZE_XVFB || 'Xvfb', ['-displayfd', '3', '-screen', '0', '2560x2560x24', '-nolisten', 'tcp', '-noreset'],
        { stdio: ['ignore', 'ignore', 'pipe', 'pipe'] });
    let errors = '';
    xvfb.stderr.on('data', (data) => { errors += data; });
    const number = await new Promise((resolve, reject) => {
        let written = '';
        xvfb.stdio[3].on('data', (data) => {
            written += data;
            if (written.includes('\n'))
                resolve(written.trim());
        });
        xvfb.once('exit', () => reject(new Error(`Xvfb did not start: ${errors}`)));
    });
    return { display: `:${number}`, close: () => stopChild(xvfb) };
}

// Gives the MiniBrowser's window the keyboard focus, which the window a
// user works in has, and which no window manager gives it on its display
// here: a window that is not the active one shows no focus ring (nothing
// matches :focus-visible) and its page gets no focus and blur events.
// Each page has a display of its own, so it keeps it.
export async function focusWindow(display) {
    await promisify(execFile)(process.env.SOUNDSIZE_XDOTOOL || 'xdotool',
        ['search', '--sync', '--onlyvisible', '--class', 'MiniBrowser', 'windowfocus', '--sync'],
        { env: { ...process.env, DISPLAY: display }, timeout: waitLimitMs });
}

// Sizes the MiniBrowser's window so that its page shows `viewport` CSS
// pixels: the window is measured in the screen's pixels, and holds a
// toolbar above the page. Fails, saying so, where the window cannot be so
// small (its toolbar keeps it some 450 pixels wide).
export async function fitViewport(driver, viewport) {
    const ratio = await driver.executeScript('return devicePixelRatio;');
    const cannot = (shown) => new Error(`WebKitGTK's MiniBrowser shows ${shown}, not ${viewport.width}×${viewport.height} CSS pixels`
        + ` at ${ratio} device pixels each (its window cannot be narrower than its toolbar)`);
    // The window's toolbar takes room of its own, told by what the page is
    // given; and the page learns of a new size from its web process a moment
    // after the window has it, so a size read early may still be the old
    // one. So the window is corrected by what the page still lacks, each
    // time once the page has taken the window's last size, a few times at
    // most.
    const pageSize = (previous) => driver.executeAsyncScript(`const [previous, wanted, limit, done] = arguments;
        const deadline = performance.now() + limit;
        const check = () => {
            const size = [innerWidth, innerHeight];
            const changed = previous === null || size[0] !== previous[0] || size[1] !== previous[1];
            const fits = size[0] === wanted[0] && size[1] === wanted[1];
            if (changed || fits || performance.now() > deadline)
                done(size);
            else
                setTimeout(check, 20);
        };
        check();`, previous, [viewport.width, viewport.height], waitLimitMs);
    let shown = await pageSize(null);
    for (let correction = 0; correction < 4; ++correction) {
        if (shown[0] === viewport.width && shown[1] === viewport.height)
            return;
        const rect = await driver.manage().window().getRect();
        const wanted = {
            width: rect.width + Math.round((viewport.width - shown[0]) * ratio),
            height: rect.height + Math.round((viewport.height - shown[1]) * ratio),
        };
        await driver.manage().window().setRect(wanted);
        const given = await driver.manage().window().getRect();
        if (given.width !== wanted.width || given.height !== wanted.height)
            throw cannot(`a window of ${given.width}×${given.height} pixels`);
        shown = await pageSize(shown);
    }
    if (shown[0] !== viewport.width || shown[1] !== viewport.height)
        throw cannot(`${shown[0]}×${shown[1]} CSS pixels`);
}
