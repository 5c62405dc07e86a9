// The operations of a page (engines.mjs describes them) in WebKitGTK's
// MiniBrowser, through a WebKitWebDriver session that webkit_engine.mjs has
// opened: scripts run in the page, elements found by their computed role
// and name, the pointer and keys as WebDriver actions, the tabs a page opens.
import { By } from 'selenium-webdriver';

import { waitLimitMs } from './engine_facts.mjs';
import { keyActions } from './input_mapping.mjs';

// Where WebKit computes another role than HTML's mapping to ARIA gives:
// a number field is a text field to it (with a stepper inside, as Safari
// shows VoiceOver), where the others, and WebKitGTK's own ATK tree, have a
// spin button.
const webKitRoleAliases = {
    spinbutton: { selector: 'input[type=number]', computed: 'textbox' },
};

// The page of `driver`'s session; `close` ends the session and its driver;
// `processes` tells the driver's and the browser's, for a test that ends
// one of them under the page.
export async function webKitPage(driver, close, processes) {
    const run = async (source, args, handle) => {
        // An asynchronous script, so that a promise's value is waited for;
        // a failure in the page comes back as a failure here.
        const script = `const done = arguments[arguments.length - 1];
            const element = arguments[0];
            Promise.resolve().then(() => (${source})(${handle === undefined ? '' : 'element, '}...arguments[1]))
                .then((value) => done({ value: value === undefined ? null : value }),
                    (error) => done({ error: String(error && error.stack || error) }));`;
        const outcome = await driver.executeAsyncScript(script, handle ?? null, args);
        if (outcome.error !== undefined)
            throw new Error(`in the page: ${outcome.error}`);
        return outcome.value;
    };
    // Where the pointer goes to reach an element's middle, scrolled into
    // view. WebKitWebDriver takes a pointer's position in the screen's
    // pixels where the page's are bigger (GDK_DPI_SCALE, webkit_engine.mjs), so it is
    // given in those.
    const pointAt = async (handle) => {
        const [x, y, ratio] = await run(`(element) => {
            element.scrollIntoView({ block: 'center', inline: 'center' });
            const box = element.getBoundingClientRect();
            return [box.left + box.width / 2, box.top + box.height / 2, devicePixelRatio];
        }`, [], handle);
        return { origin: 'viewport', x: Math.round(x * ratio), y: Math.round(y * ratio) };
    };
    const keyboard = (chord, count) => {
        let actions = driver.actions();
        for (const action of keyActions(chord, count))
            actions = action.type === 'keyDown' ? actions.keyDown(action.value) : actions.keyUp(action.value);
        return actions.perform();
    };
    const original = await driver.getWindowHandle();

    const pageApi = {
        goto: (address) => driver.get(address),
        url: () => driver.getCurrentUrl(),
        evaluate: (source, args = []) => run(source, args),
        evaluateWith: (handle, source, args = []) => run(source, args, handle),
        // WebKitGTK's WebDriver has no search by role; the engine's own
        // computed role and label of each element that may carry one tell.
        find: async (role, accessibleName) => {
            const candidates = await driver.findElements(By.css(
                'a[href], button, input, select, textarea, dialog, fieldset, img, h1, h2, h3, p, output, [role], [aria-label], [aria-labelledby]'));
            const alias = webKitRoleAliases[role];
            const aliased = alias === undefined ? new Set() : new Set(await Promise.all(
                (await driver.findElements(By.css(alias.selector))).map((element) => element.getId())));
            const found = [];
            for (const candidate of candidates) {
                const computed = await candidate.getAriaRole();
                const matches = computed === role || (alias?.computed === computed && aliased.has(await candidate.getId()));
                if (matches && await candidate.getAccessibleName() === String(accessibleName))
                    found.push(candidate);
            }
            return found;
        },
        select: (selector) => driver.findElements(By.css(selector)),
        click: async (handle) => {
            await driver.actions().move(await pointAt(handle)).press().release().perform();
        },
        tap: () => {
            throw new Error('WebKitGTK has no touch');
        },
        hover: async (handle) => {
            await driver.actions().move(await pointAt(handle)).perform();
        },
        focus: (handle) => run('(element) => element.focus()', [], handle),
        press: keyboard,
        type: (text) => driver.actions().sendKeys(text).perform(),
        reload: () => driver.navigate().refresh(),
        screenshot: async (path) => {
            const { writeFile } = await import('node:fs/promises');
            await writeFile(path, Buffer.from(await driver.takeScreenshot(), 'base64'));
        },
        close,
        requests: undefined,
        browserProcess: processes.browser,
        driverProcess: processes.driver,
        openTabs: async () => (await driver.getAllWindowHandles()).length,
        tabOpenedBy: async (action) => {
            const before = new Set(await driver.getAllWindowHandles());
            await action();
            const deadline = Date.now() + waitLimitMs;
            let opened;
            while (opened === undefined) {
                opened = (await driver.getAllWindowHandles()).find((handle) => !before.has(handle));
                if (opened === undefined) {
                    if (Date.now() > deadline)
                        throw new Error(`no new tab within ${waitLimitMs} ms`);
                    await new Promise((resolve) => setTimeout(resolve, 20));
                }
            }
            // Its document stays the first, empty one: an HTTPS address
            // cannot load through the stand-in here (stand_in.mjs).
            await driver.switchTo().window(opened);
            const tabUrl = await driver.getCurrentUrl();
            await driver.switchTo().window(original);
            return {
                url: () => tabUrl,
                evaluate: async (source, args = []) => {
                    await driver.switchTo().window(opened);
                    try {
                        return await run(source, args);
                    } finally {
                        await driver.switchTo().window(original);
                    }
                },
                close: async () => {
                    await driver.switchTo().window(opened);
                    await driver.close();
                    await driver.switchTo().window(original);
                },
            };
        },
    };
    return pageApi;
}
