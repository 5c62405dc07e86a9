// The processes the browser engines run in (browsers, their drivers, X
// servers), started and ended here. Each is ended with the test program,
// however it ends (the test runner stops a file that runs past its limit
// with a TERM), so that no browser outlives a failed test; and none of them
// keeps the program running. What has gone is told too, so that a test
// whose browser or driver has ended fails saying which, rather than
// waiting for an answer that cannot come.
import { spawn } from 'node:child_process';

const children = new Set();
const endChildren = () => {
    for (const child of children)
        child.kill('SIGKILL');
};
process.on('exit', endChildren);
for (const [signal, status] of [['SIGTERM', 143], ['SIGINT', 130]]) {
    process.once(signal, () => {
        endChildren();
        process.exit(status);
    });
}

export function startChild(program, args, options) {
    const child = spawn(program, args, options);
    children.add(child);
    child.once('exit', () => children.delete(child));
    child.unref();
    for (const stream of child.stdio)
        stream?.unref?.();
    return child;
}

export function hasEnded(child) {
    return child.exitCode !== null || child.signalCode !== null;
}

// How a child ended, for a message: 'exit status 1', 'signal SIGSEGV'.
export function howEnded(child) {
    return child.exitCode !== null ? `exit status ${child.exitCode}` : `signal ${child.signalCode}`;
}

// Ends a child with a TERM, and a KILL should it still be there ten
// seconds later (WebKitWebDriver, waiting on a browser that has gone).
export function stopChild(child) {
    if (hasEnded(child))
        return Promise.resolve();
    const ended = new Promise((resolve) => child.once('exit', resolve));
    child.kill('SIGTERM');
    const kill = setTimeout(() => child.kill('SIGKILL'), 10000);
    return ended.finally(() => clearTimeout(kill));
}

// The environment of a browser's process: LANG and LC_ALL set to its
// locale where one is given.
export function browserEnvironment(processLocale, extra = {}) {
    const environment = { ...process.env, ...extra };
    if (processLocale !== undefined) {
        environment.LANG = processLocale;
        environment.LC_ALL = processLocale;
        delete environment.LANGUAGE;
    }
    return environment;
}
