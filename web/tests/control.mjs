// A control of a page (page.mjs) as a user reaches it: waited for until
// it can be used, then clicked, tapped, hovered or focused; and what it
// holds, read in the page.
import { waitLimitMs } from './engines.mjs';
import { can, engine, refusal } from './features.mjs';

export class Control {
    #driven;
    #handle;

    constructor(driven, handle, description) {
        this.#driven = driven;
        this.#handle = handle;
        this.description = description;
    }

    // Runs `fn(element, ...args)` in the page on this control.
    evaluate(fn, ...args) {
        return this.#driven.evaluateWith(this.#handle, fn.toString(), args);
    }

    // Waits (30 s at most) until the control can be used, as a user waits
    // for it: shown, and not disabled. The page enables the free entry only
    // once its module has loaded and answered the click on "Нестанд.".
    async waitUntilUsable() {
        const limit = Date.now() + waitLimitMs;
        for (;;) {
            const state = await this.evaluate((element) => (!element.isConnected ? 'gone from the page'
                : element.getClientRects().length === 0 ? 'not shown' : element.disabled ? 'disabled' : ''));
            if (state === '')
                return;
            if (Date.now() > limit)
                throw new Error(`the ${this.description} is still ${state} after ${waitLimitMs} ms in ${engine}`);
            await new Promise((resolve) => setTimeout(resolve, 20));
        }
    }

    async click() {
        await this.waitUntilUsable();
        await this.#driven.click(this.#handle);
    }

    // A tap on a touch screen; only where can('touch').
    async tap() {
        if (!can('touch'))
            throw refusal('touch');
        await this.waitUntilUsable();
        await this.#driven.tap(this.#handle);
    }

    async hover() {
        await this.waitUntilUsable();
        await this.#driven.hover(this.#handle);
    }

    async focus() {
        await this.waitUntilUsable();
        await this.#driven.focus(this.#handle);
    }

    value() {
        return this.evaluate((element) => element.value);
    }

    checked() {
        return this.evaluate((element) => element.checked);
    }

    disabled() {
        return this.evaluate((element) => element.disabled);
    }

    attribute(name) {
        return this.evaluate((element, attribute) => element.getAttribute(attribute), name);
    }

    text() {
        return this.evaluate((element) => element.textContent);
    }

    isFocused() {
        return this.evaluate((element) => document.activeElement === element);
    }
}
