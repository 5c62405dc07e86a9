// The calculator page: reads the controls, asks the core (core/ compiled to
// WebAssembly) for the size and its text, and writes them back, as the
// desktop window's calculate does. No arithmetic of its own.
import { browserLanguages, chooseLanguage, decimalSeparator } from './language.js';
import { loadCore } from './core.js';

const element = (id) => document.getElementById(id);

// What the browser's language decides: the decimal separator, and how the
// exact byte count is grouped. Read once and again on a change of language,
// not on each recalculation: the first use of Intl loads its data.
function readLanguage() {
    const tag = chooseLanguage(browserLanguages(navigator));
    const digits = (fraction) => new Intl.NumberFormat(tag, {
        useGrouping: true, minimumFractionDigits: fraction, maximumFractionDigits: fraction,
    });
    return {
        separator: decimalSeparator(tag),
        wholeBytes: digits(0),
        halfBytes: digits(1),
        russianPlural: new Intl.PluralRules('ru'),
    };
}

// The exact count of bytes, grouped in the browser's language, with the
// Russian word in its form for that number: "байта" after a fraction and
// after 2 to 4 (not 12 to 14), "байт" otherwise.
function byteCountText(bytes) {
    const digits = (Number.isInteger(bytes) ? language.wholeBytes : language.halfBytes).format(bytes);
    const form = language.russianPlural.select(bytes);
    return `${digits} ${form === 'few' || form === 'other' ? 'байта' : 'байт'}`;
}

const frequencyPresets = [['f1', 48000], ['f2', 44100], ['f3', 32000], ['f4', 22000], ['f5', 11000], ['f6', 8000]];
const bitDepths = [['b1', 24], ['b2', 16], ['b3', 8], ['b4', 4]];

// What the last recalculation used; kept from one to the next, as the
// desktop window keeps them.
const stored = { frequency: 0, channels: 0, bits: 0 };
let language;

// The result box's description: the exact byte count, or why there is no
// result. It is the box's tooltip and so its description for screen
// readers, and the text of the bubble that shows it on focus and on a tap.
function describeResult(text) {
    element('Edit1').title = text;
    element('ByteCount').textContent = text;
}

// What the result's place says when nothing can be calculated: a start-up
// that failed (the core's files, its compile, the browser's number formats)
// or a recalculation that threw. The box says it in a word that fits it
// ("Размер: недоступно"); `reason`, a sentence for the user, is its
// description and is announced; the error itself goes to the console.
function showUnavailable(reason, error) {
    console.error(`the calculation is unavailable: ${reason}`, error);
    element('Edit1').value = 'недоступно';
    element('Unit').textContent = '';
    describeResult(reason);
    element('Announcement').textContent = `Расчёт недоступен. ${reason}`;
}

// A failure of start-up, with the sentence that says which part failed.
class StartFailure extends Error {
    constructor(reason, cause) {
        super(reason, { cause });
        this.reason = reason;
    }
}

// A duration box whose text is not a whole number (an emptied one) counts
// as its minimum.
function spinValue(input) {
    const value = Number.parseInt(input.value, 10);
    return Number.isNaN(value) ? Number(input.min) : value;
}

function calculate(core) {
    stored.channels = element('stereo').checked ? 2 : 1;
    for (const [id, preset] of frequencyPresets)
        if (element(id).checked)
            stored.frequency = preset;
    const freeEntry = element('MaskEdit1');
    if (element('f7').checked) {
        freeEntry.disabled = false;
        const frequency = core.readFrequency(freeEntry.value, language.separator);
        if (frequency === null) {
            freeEntry.value = '1';
            stored.frequency = 1;
        } else {
            stored.frequency = frequency;
        }
    } else {
        freeEntry.disabled = true;
    }
    for (const [id, depth] of bitDepths)
        if (element(id).checked)
            stored.bits = depth;

    const durationSeconds = (spinValue(element('minutes')) * 60 + spinValue(element('seconds'))) | 0;
    const unit = core.sizeUnit(durationSeconds, stored.frequency, stored.channels, stored.bits);
    const text = core.sizeText(durationSeconds, stored.frequency, stored.channels, stored.bits, language.separator);
    const bytes = byteCountText(core.sampleBytes(durationSeconds, stored.frequency, stored.channels, stored.bits));
    element('Unit').textContent = unit;
    element('Edit1').value = text;
    describeResult(bytes);
    element('Announcement').textContent = `${text} ${unit}`;
}

// Typing into a duration box is refused, as Backspace, paste, cut and drop
// are: it changes by its steps. Delete still removes digits. (The browser
// steps the box by the arrow keys as if the new digits were typed, so the
// keys, not the edits, tell typing from stepping.)
function refuseTyping(input) {
    input.addEventListener('keydown', (event) => {
        const typed = event.key.length === 1 && !event.ctrlKey && !event.metaKey && !event.altKey;
        if (typed || event.key === 'Backspace')
            event.preventDefault();
    });
    input.addEventListener('beforeinput', (event) => {
        if (/^(insertFrom|deleteBy)/.test(event.inputType))
            event.preventDefault();
    });
}

// The free entry takes digits only, five at most (its maxlength).
function acceptDigitsOnly(input) {
    input.addEventListener('beforeinput', (event) => {
        if (event.data !== null && !/^[0-9]*$/.test(event.data))
            event.preventDefault();
    });
}

// The buttons beside a duration box step it as its arrow keys do, for the
// mouse and for touch, where browsers show no spin buttons; they take no
// focus, so the keyboard walk passes them by.
function connectStepButtons() {
    for (const button of document.querySelectorAll('button.step')) {
        button.addEventListener('pointerdown', (event) => event.preventDefault());
        button.addEventListener('click', () => {
            const input = element(button.dataset.for);
            if (input.value === '')
                input.value = input.min;
            if (button.dataset.step === '1')
                input.stepUp();
            else
                input.stepDown();
            input.dispatchEvent(new Event('input', { bubbles: true }));
        });
    }
}

// The About box: Enter anywhere closes it, Space on the address opens it
// (a click opens it too), and the address turns blue under the pointer and
// back to the text colour over the rest of the panel.
function connectAboutBox() {
    const dialog = element('AboutBox');
    const address = element('Comments');
    element('BitBtn1').addEventListener('click', () => dialog.showModal());
    dialog.addEventListener('keydown', (event) => {
        if (event.key === 'Enter') {
            event.preventDefault();
            dialog.close('ok');
        } else if (event.key === ' ' && event.target === address) {
            event.preventDefault();
            address.click();
        }
    });
    address.addEventListener('mousemove', (event) => {
        event.stopPropagation();
        address.classList.add('pointed');
    });
    element('AboutPanel').addEventListener('mousemove', () => address.classList.remove('pointed'));
}

// The exact byte count in a bubble under the result box while the box has
// the focus (by Tab, a click or a tap) or is tapped again, for touch screens
// and keyboards, which reach no tooltip. Escape, the focus leaving or a tap
// elsewhere hides it. It overlays the page, so nothing moves.
function connectByteCount() {
    const result = element('Edit1');
    const bubble = element('ByteCount');
    // At a large zoom the result box can sit at the window's bottom edge,
    // with the bubble below it: the page scrolls just enough to show it.
    const show = () => {
        bubble.classList.add('shown');
        bubble.scrollIntoView({ block: 'nearest', inline: 'nearest' });
    };
    const hide = () => bubble.classList.remove('shown');
    // focusin and focusout, which WebKit sends where it sends no focus and
    // blur: while its window is not the active one.
    result.addEventListener('focusin', show);
    result.addEventListener('click', show);
    result.addEventListener('focusout', hide);
    result.addEventListener('keydown', (event) => {
        if (event.key === 'Escape')
            hide();
    });
    document.addEventListener('pointerdown', (event) => {
        if (event.target !== result)
            hide();
    });
}

// The core: its script (soundsize_core.js, run before this one) defines
// the function that compiles its WebAssembly and starts it, on this thread
// at once. Where that script did not come or did not run, there is none.
async function loadTheCore() {
    if (typeof WebAssembly !== 'object')
        throw new StartFailure('Этот браузер не выполняет WebAssembly.');
    if (typeof globalThis.createSoundsizeCore !== 'function')
        throw new Error('the core\'s script, soundsize_core.js, did not run');
    return loadCore(globalThis.createSoundsizeCore);
}

function start() {
    // The language's formats are read once the core is there: where it is
    // not, they are not needed, and Intl's first use takes milliseconds.
    const calculator = loadTheCore().then((loaded) => {
        try {
            language = readLanguage();
        } catch (error) {
            throw new StartFailure('Браузер не дал числовых форматов языка.', error);
        }
        return loaded;
    });
    // A failed start says so in the result's place: the core's script
    // missing, or its WebAssembly not compiled, fails with the browser's own
    // error.
    calculator.catch((failure) => {
        if (failure instanceof StartFailure)
            showUnavailable(failure.reason, failure.cause);
        else
            showUnavailable('Не удалось загрузить модуль расчёта.', failure);
    });

    const form = element('Form1');
    form.addEventListener('submit', (event) => event.preventDefault());
    refuseTyping(element('minutes'));
    refuseTyping(element('seconds'));
    acceptDigitsOnly(element('MaskEdit1'));
    connectStepButtons();
    connectAboutBox();
    connectByteCount();
    window.addEventListener('languagechange', () => {
        try {
            language = readLanguage();
        } catch (error) {
            // The formats read before stay.
            console.error('the new language\'s number formats could not be read', error);
        }
    });

    // Changes made before the core has started are answered once it has:
    // each recalculation reads every control afresh. One that throws
    // says so in the result's place, and the next one is tried all the same.
    const recalculate = () => calculator.then((loaded) => {
        try {
            calculate(loaded);
        } catch (error) {
            showUnavailable('Сбой расчёта. Измените значение, чтобы повторить.', error);
        }
    }, () => {});
    form.addEventListener('change', (event) => {
        if (event.target.type === 'radio')
            recalculate();
    });
    form.addEventListener('input', (event) => {
        if (event.target.type !== 'radio')
            recalculate();
    });

    // Without the worker the page works as ever, only not offline (opened
    // from disk there is none). Registered once the page has loaded: the
    // worker's install asks for every file of the site again, which would
    // compete with the page's own first load.
    if ('serviceWorker' in navigator) {
        window.addEventListener('load', () => {
            navigator.serviceWorker.register('service-worker.js').catch((error) => {
                console.warn('the calculator will not work offline: its service worker could not be registered', error);
            });
        }, { once: true });
    }
}

start();
