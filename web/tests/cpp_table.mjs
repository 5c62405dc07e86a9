// Reads the rows of a QtTest data table (the QTest::newRow lines of one
// *_data() function) out of a C++ test source, so that the same table of
// cases checks the core in WebAssembly too. It understands the forms those
// tables use: string literals (adjacent ones joined, with C++ escapes),
// QByteArray(...) in its three forms, names given as `const QByteArray
// name = "...";`, numbers, true and false, and std::ldexp. Anything else
// is an error, so that no row is passed over unread.
import { readFileSync } from 'node:fs';

const utf8 = new TextEncoder();

class Reader {
    constructor(text, names) {
        this.text = text;
        this.at = 0;
        this.names = names;
    }

    fail(what) {
        throw new Error(`${what} at "${this.text.slice(this.at, this.at + 40)}" in: ${this.text}`);
    }

    skipBlanks() {
        while (/\s/.test(this.text[this.at] ?? ''))
            ++this.at;
    }

    take(literal) {
        this.skipBlanks();
        if (!this.text.startsWith(literal, this.at))
            return false;
        this.at += literal.length;
        return true;
    }

    expect(literal) {
        if (!this.take(literal))
            this.fail(`expected ${literal}`);
    }

    // One or more adjacent string literals, as bytes.
    strings() {
        const parts = [];
        while (this.take('"')) {
            while (this.text[this.at] !== '"') {
                if (this.at >= this.text.length)
                    this.fail('unterminated string');
                if (this.text[this.at] !== '\\') {
                    const character = String.fromCodePoint(this.text.codePointAt(this.at));
                    parts.push(...utf8.encode(character));
                    this.at += character.length;
                    continue;
                }
                const escape = this.text[this.at + 1];
                this.at += 2;
                if (escape === 'x') {
                    const hex = /^[0-9a-fA-F]+/.exec(this.text.slice(this.at))[0];
                    parts.push(Number.parseInt(hex, 16));
                    this.at += hex.length;
                } else {
                    const simple = { n: 10, t: 9, 0: 0, '\\': 92, '"': 34, "'": 39 }[escape];
                    if (simple === undefined)
                        this.fail(`unknown escape \\${escape}`);
                    parts.push(simple);
                }
            }
            ++this.at;
        }
        return Uint8Array.from(parts);
    }

    number() {
        this.skipBlanks();
        const match = /^-?[0-9]+(\.[0-9]*)?([eE][+-]?[0-9]+)?/.exec(this.text.slice(this.at));
        if (!match)
            this.fail('expected a number');
        this.at += match[0].length;
        return Number(match[0]);
    }

    value() {
        this.skipBlanks();
        if (this.text[this.at] === '"')
            return this.strings();
        if (this.take('QByteArray(')) {
            let bytes;
            if (this.text[this.at] === '"' || this.text.slice(this.at).trimStart()[0] === '"') {
                bytes = this.strings();
                if (this.take(','))
                    bytes = bytes.slice(0, this.number());
            } else {
                const count = this.number();
                this.expect(',');
                this.expect("'");
                const fill = this.text.charCodeAt(this.at);
                this.at += 1;
                this.expect("'");
                bytes = new Uint8Array(count).fill(fill);
            }
            this.expect(')');
            return bytes;
        }
        if (this.take('std::ldexp(')) {
            const mantissa = this.number();
            this.expect(',');
            const exponent = this.number();
            this.expect(')');
            return mantissa * 2 ** exponent;
        }
        if (this.take('true'))
            return true;
        if (this.take('false'))
            return false;
        const name = /^[A-Za-z_]\w*/.exec(this.text.slice(this.at));
        if (name && name[0] in this.names) {
            this.at += name[0].length;
            return this.names[name[0]];
        }
        return this.number();
    }
}

// The rows of `function`_data() in `source`: [{ name, values: [...] }].
export function readTable(source, functionName) {
    const text = readFileSync(source, 'utf8');
    const start = text.indexOf(`::${functionName}_data()`);
    if (start < 0)
        throw new Error(`no ${functionName}_data() in ${source}`);
    const body = text.slice(start, text.indexOf('\n}\n', start));
    const names = {};
    for (const [, name, literal] of body.matchAll(/const QByteArray (\w+) = ("[^;]*");/g))
        names[name] = new Reader(literal, {}).strings();

    const rows = [];
    for (const [, row] of body.matchAll(/QTest::newRow\(([\s\S]*?);\n/g)) {
        const reader = new Reader(row, names);
        const name = new TextDecoder().decode(reader.strings());
        reader.expect(')');
        const values = [];
        while (reader.take('<<'))
            values.push(reader.value());
        reader.skipBlanks();
        if (reader.at !== row.length)
            reader.fail('left over');
        rows.push({ name, values });
    }
    return rows;
}
