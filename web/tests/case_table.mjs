// Reads a table of cases kept as data (tests/cases/*.tsv), in the format
// that tests/case_table.h describes, so that the core in WebAssembly is
// checked with the very rows that check it natively. Each column's kind
// gives its values: integer and number as numbers, boolean as true or
// false, text as a string, bytes as a Uint8Array. Anything the format does
// not allow makes the whole table unreadable (an Error naming the file and
// line): no case is ever passed over.
import { readFileSync } from 'node:fs';

const utf8 = new TextDecoder('utf-8', { fatal: true });

const integer = /^-?[0-9]+$/;
const number = /^-?[0-9]+(\.[0-9]+)?([eE][+-]?[0-9]+)?$/;
const hexadecimal = /^[0-9a-fA-F]{2}$/;

// The bytes that a field's text writes, its escapes read.
function unescaped(field) {
    const bytes = [];
    const written = new TextEncoder().encode(field);
    for (let at = 0; at < written.length; ++at) {
        if (written[at] !== 0x5c) {
            bytes.push(written[at]);
            continue;
        }
        if (at + 1 === written.length)
            throw new Error('a backslash at the end of the field');
        const escape = String.fromCharCode(written[at + 1]);
        if (escape === '\\' || escape === 't' || escape === 'n') {
            bytes.push({ '\\': 0x5c, t: 0x09, n: 0x0a }[escape]);
            at += 1;
        } else if (escape === 'x') {
            const hex = String.fromCharCode(...written.slice(at + 2, at + 4));
            if (!hexadecimal.test(hex))
                throw new Error('\\x needs two hexadecimal digits');
            bytes.push(Number.parseInt(hex, 16));
            at += 3;
        } else {
            throw new Error(`unknown escape \\${escape}`);
        }
    }
    return Uint8Array.from(bytes);
}

function text(bytes) {
    try {
        return utf8.decode(bytes);
    } catch {
        throw new Error('a text that is not UTF-8');
    }
}

const kinds = {
    integer(bytes) {
        const written = text(bytes);
        const value = Number(written);
        if (!integer.test(written) || value < -(2 ** 31) || value >= 2 ** 31)
            throw new Error(`"${written}" is not an int`);
        return value;
    },
    number(bytes) {
        const written = text(bytes);
        const value = Number(written);
        if (!number.test(written) || !Number.isFinite(value))
            throw new Error(`"${written}" is not a number that a double holds`);
        return value;
    },
    boolean(bytes) {
        const written = text(bytes);
        if (written !== 'true' && written !== 'false')
            throw new Error(`"${written}" is neither true nor false`);
        return written === 'true';
    },
    text,
    bytes: (bytes) => bytes,
};

// The cases that `contents` (a file's bytes) holds under `columns`, an
// object that gives each column's kind in the file's order:
// [{ name, values: { column: value, ... } }, ...]. `fileName` goes into
// the error.
export function parseCaseTable(contents, fileName, columns) {
    for (const [column, kind] of Object.entries(columns)) {
        if (!(kind in kinds))
            throw new Error(`${fileName}: the column ${column} has no kind called ${kind}`);
    }
    const header = ['name', ...Object.keys(columns)];
    const rows = [];
    const names = new Set();
    let headerSeen = false;
    let lineNumber = 0;
    let at = 0;
    const fail = (what) => new Error(`${fileName}:${lineNumber}: ${what}`);
    while (at < contents.length) {
        ++lineNumber;
        const end = contents.indexOf(0x0a, at);
        if (end < 0)
            throw fail('the last line has no newline at its end');
        const lineBytes = contents.subarray(at, end);
        at = end + 1;
        let line;
        try {
            line = utf8.decode(lineBytes);
        } catch {
            throw fail('the line is not UTF-8; write such bytes as \\xHH');
        }
        const control = /[\x00-\x08\x0a-\x1f\x7f]/.exec(line);
        if (control)
            throw fail(`a control character (0x${control[0].charCodeAt(0).toString(16).padStart(2, '0')}); write it as \\xHH`);
        if (line.startsWith('#'))
            continue;
        if (line === '')
            throw fail('a blank line');

        const fields = line.split('\t');
        if (!headerSeen) {
            if (fields.join('\t') !== header.join('\t'))
                throw fail(`the columns are "${header.join('", "')}", not "${fields.join('", "')}"`);
            headerSeen = true;
            continue;
        }
        if (fields.length !== header.length)
            throw fail(`${fields.length} fields where the columns are ${header.length}`);

        let name;
        try {
            name = text(unescaped(fields[0]));
        } catch (error) {
            throw fail(`the name: ${error.message}`);
        }
        if (name === '')
            throw fail('a case without a name');
        if (names.has(name))
            throw fail(`a second case named "${name}"`);
        names.add(name);
        const values = {};
        for (const [index, [column, kind]] of Object.entries(columns).entries()) {
            try {
                values[column] = kinds[kind](unescaped(fields[index + 1]));
            } catch (error) {
                throw fail(`${column}: ${error.message}`);
            }
        }
        rows.push({ name, values });
    }
    if (!headerSeen)
        throw fail('no line names the columns');
    if (rows.length === 0)
        throw fail('no cases');
    return rows;
}

export function readCaseTable(path, columns) {
    return parseCaseTable(new Uint8Array(readFileSync(path)), path, columns);
}
