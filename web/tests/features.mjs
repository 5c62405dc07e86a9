// The engine the tests run in (SOUNDSIZE_WEB_ENGINE: chromium, firefox or
// webkit; CTest runs each test file once in each), and what it can do:
// can(feature), and needs(t, ...features), which skips a test with a
// sentence saying what was not checked there. A page's operation that the
// engine cannot do fails, saying which needs() the test lacks (refusal).
import { engineFeatures, engineNames } from './engines.mjs';

export const engine = process.env.SOUNDSIZE_WEB_ENGINE ?? 'chromium';
if (!engineNames.includes(engine))
    throw new Error(`SOUNDSIZE_WEB_ENGINE is "${engine}", not one of ${engineNames.join(', ')}`);

// What each feature's absence leaves unchecked, for needs().
export const featureSentences = {
    touch: 'tap with touch events',
    language: "set a page's language",
    languageChange: "change the language under a running page",
    colorScheme: 'show a page in a dark colour scheme',
    deviceScaleFactor: 'draw a CSS pixel with more than one device pixel',
    mobile: "lay a page out by a phone's viewport",
    accessibilityTree: 'show its accessibility tree with roles, names, descriptions and states',
    offline: 'cut the network for a page',
    requestLog: 'log every request a page makes from the browser\'s side',
    standIn: "load another host's page over HTTPS from the tests' stand-in for the world outside",
};

export function can(feature) {
    if (!(feature in featureSentences))
        throw new Error(`no feature "${feature}"; can() knows ${Object.keys(featureSentences).join(', ')}`);
    return engineFeatures[engine].has(feature);
}

// True when the engine can do all of `features`; otherwise skips the test
// `t`, saying what this engine cannot do, and is false.
export function needs(t, ...features) {
    const missing = features.filter((feature) => !can(feature));
    if (missing.length === 0)
        return true;
    t.skip(`${engine} cannot ${missing.map((feature) => featureSentences[feature]).join(', nor ')}`);
    return false;
}

// The failure of an operation that the engine cannot do, asked for by a
// test that did not ask needs() first.
export function refusal(feature) {
    return new Error(`${engine} cannot ${featureSentences[feature]}: the test should ask needs(t, '${feature}') first`);
}
