// What tells that a WebKitGTK page's driver or browser has gone, for
// webkit_engine.mjs: every command on its WebKitWebDriver is raced against
// the driver's end, its MiniBrowser's end and a limit, and fails saying
// which. WebKitWebDriver 2.52 waits for ever on a browser that has ended
// as it started (the engineers' guide tells of it).
import { readFileSync } from 'node:fs';

import { hasEnded, howEnded } from './child_processes.mjs';
import { waitLimitMs } from './engine_facts.mjs';

// The longest a driver may take to answer a command: its own limits on a
// script and on a page's load are twice waitLimitMs (webkit_engine.mjs).
const answerLimitMs = waitLimitMs * 3;

// Whether the process `pid` has ended: gone, or a zombie its parent has
// not collected (as WebKitWebDriver leaves its browser).
function processEnded(pid) {
    let stat;
    try {
        stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
    } catch {
        return true;
    }
    return stat.slice(stat.lastIndexOf(')') + 2, stat.lastIndexOf(')') + 3) === 'Z';
}

// The browser a driver started: its child named MiniBrowser, if any yet.
export function browserOf(driverPid) {
    let children;
    try {
        children = readFileSync(`/proc/${driverPid}/task/${driverPid}/children`, 'utf8').trim().split(/\s+/);
    } catch {
        return undefined;
    }
    return children.find((pid) => {
        try {
            return readFileSync(`/proc/${pid}/comm`, 'utf8').trim() === 'MiniBrowser';
        } catch {
            return false;
        }
    });
}

// guard(answer, what) is `answer`, or a failure saying what has gone: the
// driver, or the browser it had started (looked at every 100 ms), or the
// driver's answer, not given within answerLimitMs. The browser's end is
// what the session's end (quit) brings, before the driver answers it.
export function watchLoss(driver) {
    let browser;
    const lost = (what) => {
        if (hasEnded(driver.process) || processEnded(driver.process.pid))
            return `WebKitWebDriver ended${hasEnded(driver.process) ? ` (${howEnded(driver.process)})` : ''}`;
        // WebKitWebDriver picks a free port for its session's connection
        // to the browser and lets it go before the browser takes it: taken
        // meanwhile by another process, the browser runs unreachable.
        if (driver.errors.includes('Failed to start remote inspector server'))
            return 'its MiniBrowser could not take the port that WebKitWebDriver gave it, which another process had taken,'
                + ' and WebKitWebDriver waits for it for ever';
        browser ??= browserOf(driver.process.pid);
        if (what !== 'quit' && browser !== undefined && processEnded(browser))
            return `its MiniBrowser (process ${browser}) ended, and WebKitWebDriver still waits for it`;
        return undefined;
    };
    const waits = new Map();
    const timer = setInterval(() => {
        for (const [fail, what] of waits) {
            const loss = lost(what);
            if (loss !== undefined)
                fail(loss);
        }
    }, 100);
    timer.unref();
    return {
        guard: (answer, what) => {
            // The browser is noted at each command, once it is there: the
            // driver reaps a browser that ends, and a browser looked for
            // only after its end would be no child of the driver any more.
            browser ??= browserOf(driver.process.pid);
            const failure = (why) => new Error(`WebKitGTK's ${what}: ${why}: ${driver.errors.slice(-2000)}`);
            let fail;
            const failed = new Promise((resolve, reject) => {
                fail = (why) => reject(failure(why));
            });
            const limit = setTimeout(() => fail(`no answer within ${answerLimitMs} ms`
                + (browser === undefined ? ', and it has started no MiniBrowser' : '')), answerLimitMs);
            waits.set(fail, what);
            // A driver that notices the loss first answers with a failure
            // of its own ("Session terminated", a refused connection): the
            // loss is told instead.
            const told = answer.catch((error) => {
                const loss = lost(what);
                throw loss === undefined ? error : failure(loss);
            });
            return Promise.race([told, failed]).finally(() => {
                clearTimeout(limit);
                waits.delete(fail);
            });
        },
        // What has gone already, if anything: a session whose browser has
        // ended cannot be quit.
        lost: () => lost(),
        stop: () => clearInterval(timer),
    };
}
