// The core's operations (core/ compiled to WebAssembly) over JavaScript
// values. Texts go in as UTF-8: a string, or its bytes as a Uint8Array.
// `createCoreModule` is the core's own script's factory (createSoundsizeCore,
// soundsize_core.js), which compiles its WebAssembly as it is called.
export async function loadCore(createCoreModule) {
    const module = await createCoreModule();
    const utf8 = new TextEncoder();
    const bytes = (text) => (typeof text === 'string' ? utf8.encode(text) : text);
    const readFrequency = module.cwrap('soundsize_read_frequency', 'number', ['array', 'number', 'array', 'number']);
    const numbers = ['number', 'number', 'number', 'number'];
    return {
        // The free entry's frequency; null when the text is unreadable.
        readFrequency(text, separator) {
            const textBytes = bytes(text);
            const separatorBytes = bytes(separator);
            const value = readFrequency(textBytes, textBytes.length, separatorBytes, separatorBytes.length);
            return Number.isNaN(value) ? null : value;
        },
        sizeText: module.cwrap('soundsize_size_text', 'string', [...numbers, 'string']),
        sizeUnit: module.cwrap('soundsize_size_unit', 'string', numbers),
        sampleBytes: module.cwrap('soundsize_sample_bytes', 'number', numbers),
        formatSize: module.cwrap('soundsize_format_size', 'string', ['number', 'string']),
    };
}
