// A page of the site as a test uses it, the same in every engine: its one
// control of a role and accessible name (control.mjs), keys pressed on the
// focused element, scripts run in it, waits with a limit for what it
// shows, and, where the engine can, its network cut and tabs beside it.
// browser.mjs's openPage gives them.
import { Control } from './control.mjs';
import { waitLimitMs } from './engines.mjs';
import { engine } from './features.mjs';

// Polls `test` in the page, called with `args`, until it is truthy or
// `limitMs` has passed: { met, last }, the last value seen. Sent with
// `test`'s text written into its own, not as a string compiled in the page:
// the page's Content-Security-Policy forbids eval, and WebKitGTK holds the
// driver's scripts to it.
const pollInPage = async (test, args, limitMs) => {
    const deadline = performance.now() + limitMs;
    for (;;) {
        let last;
        try {
            last = await test(...args);
        } catch (error) {
            last = `it threw ${error}`;
        }
        if (last)
            return { met: true, last };
        if (performance.now() > deadline)
            return { met: false, last: last === undefined ? null : last };
        await new Promise((resolve) => setTimeout(resolve, 20));
    }
};

export class Page {
    #driven;

    constructor(driven, server) {
        this.#driven = driven;
        this.server = server;
        this.url = server.url;
    }

    // The one control of `role` named `name`, as the browser's
    // accessibility tree has it; fails unless exactly one matches.
    async control(role, name) {
        const found = await this.#driven.find(role, name);
        if (found.length !== 1)
            throw new Error(`${found.length} controls of role ${role} named "${name}" in ${engine}, not one`);
        return new Control(this.#driven, found[0], `${role} "${name}"`);
    }

    // What is kept out of the accessibility tree on purpose (the step
    // buttons beside the duration boxes, which screen readers need not
    // hear, their boxes stepping by the arrow keys), by a CSS selector.
    async element(selector) {
        const found = await this.#driven.select(selector);
        if (found.length !== 1)
            throw new Error(`${found.length} elements match ${selector} in ${engine}, not one`);
        return new Control(this.#driven, found[0], selector);
    }

    // Presses `key` (KeyboardEvent.key names, with modifiers as in
    // 'Shift+Tab') `count` times on the focused element.
    press(key, count = 1) {
        return this.#driven.press(key, count);
    }

    type(text) {
        return this.#driven.type(text);
    }

    // Runs `fn` in the page with `args` (JSON) and gives its result.
    evaluate(fn, ...args) {
        return this.#driven.evaluate(fn.toString(), args);
    }

    // Waits, `timeoutMs` at most, until `fn(...args)` is truthy in the
    // page; gives its value. On time-out it fails with `what` and the last
    // value seen.
    async waitFor(fn, args = [], what = `${fn}`, timeoutMs = waitLimitMs) {
        const { met, last } = await this.#driven.evaluate(`(args, limitMs) => (${pollInPage})(${fn}, args, limitMs)`,
            [args, timeoutMs]);
        if (!met)
            throw new Error(`${what}: not within ${timeoutMs} ms in ${engine}; last seen ${JSON.stringify(last)}`);
        return last;
    }

    reload() {
        return this.#driven.reload();
    }

    close() {
        return this.#driven.close();
    }

    screenshot(path) {
        return this.#driven.screenshot(path);
    }

    // Where can('offline'): cuts the network for this page, or gives it back.
    setOffline(offline) {
        return this.#driven.setOffline(offline);
    }

    // Where can('offline'): another tab of this page's context (its cache,
    // storage and service workers, and its network), opened on the page.
    async openBeside() {
        const driven = await this.#driven.openBeside();
        await driven.goto(this.server.url);
        return new Page(driven, this.server);
    }

    // Where can('languageChange'): what navigator.language says from now on.
    // The browser's own event for it is left to the test to send.
    setLanguage(tag) {
        return this.#driven.setLanguage(tag);
    }

    // Where can('requestLog'): every URL the page has asked for, in order.
    get requests() {
        return this.#driven.requests;
    }

    // How many tabs this page's context has open, this one among them.
    openTabs() {
        return this.#driven.openTabs();
    }

    // The tab that `action` opens: { url(), evaluate(fn, ...args), close() };
    // where can('standIn'), once its page from the stand-in has loaded.
    async tabOpenedBy(action) {
        const tab = await this.#driven.tabOpenedBy(action);
        return {
            url: () => tab.url(),
            evaluate: (fn, ...args) => tab.evaluate(fn.toString(), args),
            close: () => tab.close(),
        };
    }

    get driven() {
        return this.#driven;
    }
}
