// The three browser engines the page is tested in, each started from
// Debian's own package and driven by a driver from npm that downloads no
// browser: Chromium over the DevTools protocol and Firefox ESR over
// WebDriver BiDi, both through puppeteer-core (puppeteer_engine.mjs), and
// WebKitGTK (the engine of Safari) through its WebDriver, WebKitWebDriver,
// driving its MiniBrowser through selenium-webdriver, on an Xvfb display of
// its own for each page (webkit_engine.mjs).
//
// launchEngine(name, settings) gives a driver-neutral handle,
// { name, features, newPage(options), close() }; its pages offer the same
// few operations in every engine (goto, url, evaluate, evaluateWith, find,
// select, click, tap, hover, focus, press, type, reload, screenshot, close,
// openTabs, tabOpenedBy, and where the engine can: setOffline, openBeside,
// setLanguage, requests, accessibilityTree), for web/tests/browser.mjs and
// bench/web_page.mjs. What each engine can do, the key and locale mapping
// and the processes they run in have modules of their own; their names are
// given here too.
import { engineNames } from './engine_facts.mjs';
import { launchPuppeteer } from './puppeteer_engine.mjs';
import { launchWebKit } from './webkit_engine.mjs';

export { engineFeatures, engineNames, launchSettings, waitLimitMs } from './engine_facts.mjs';
export { chordKeys, localeOfTag, tagOfLocale } from './input_mapping.mjs';

export async function launchEngine(name, settings = {}) {
    switch (name) {
    case 'chromium':
    case 'firefox':
        return launchPuppeteer(name, settings);
    case 'webkit':
        return launchWebKit(settings);
    default:
        throw new Error(`no engine "${name}"; SOUNDSIZE_WEB_ENGINE is one of ${engineNames.join(', ')}`);
    }
}
