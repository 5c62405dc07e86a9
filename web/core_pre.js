// Put at the start of the core's script's factory (emcc --pre-js): the
// WebAssembly inside the script is base64, which Emscripten's own decoder
// turns into bytes one character at a time, as the page starts; where the
// browser decodes base64 itself (Uint8Array.fromBase64), it does, some
// twenty times faster. Elsewhere, and in Node, Emscripten's own stays.
if (typeof intArrayFromBase64 === 'function' && typeof Uint8Array.fromBase64 === 'function')
    intArrayFromBase64 = (text) => Uint8Array.fromBase64(text);
