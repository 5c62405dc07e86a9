// The core's own tables of cases (tests/cases/, which tests/tst_sound_size.cpp
// reads too) against the core compiled to WebAssembly (the site's
// soundsize_core.js), through the page's glue (web/site/core.js, which the
// page's script holds), in Node; and the reader of those tables.
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import test from 'node:test';

import { loadCore } from '../site/core.js';
import { parseCaseTable, readCaseTable } from './case_table.mjs';

const core = await loadCore(createRequire(import.meta.url)(join(process.env.SOUNDSIZE_WEB_SITE, 'soundsize_core.js')));
const casesFile = (name) => join(process.env.SOUNDSIZE_CORE_CASES, name);
// The free entry's texts as the page gives them, strings, where the bytes
// are UTF-8; as bytes where they are not.
const asGiven = (bytes) => {
    try {
        return new TextDecoder('utf-8', { fatal: true }).decode(bytes);
    } catch {
        return bytes;
    }
};

test('worked cases', async (t) => {
    const columns = { seconds: 'integer', frequency: 'number', channels: 'number', bits: 'number',
                      separator: 'text', text: 'text', unit: 'text' };
    for (const { name, values: { seconds, frequency, channels, bits, separator, text, unit } }
        of readCaseTable(casesFile('worked_cases.tsv'), columns)) {
        await t.test(name, () => {
            assert.equal(core.sizeUnit(seconds, frequency, channels, bits), unit);
            assert.equal(core.sizeText(seconds, frequency, channels, bits, separator), text);
        });
    }
});

test('rounding edges of the result text', async (t) => {
    for (const { name, values: { size, text } } of readCaseTable(casesFile('rounding_edges.tsv'), { size: 'number', text: 'text' })) {
        await t.test(name, () => assert.equal(core.formatSize(size, '.'), text));
    }
});

test('reading the free entry', async (t) => {
    const columns = { text: 'bytes', separator: 'bytes', accepted: 'boolean', value: 'number' };
    for (const { name, values: { text, separator, accepted, value } } of readCaseTable(casesFile('free_entry.tsv'), columns)) {
        await t.test(name, () => {
            const read = core.readFrequency(asGiven(text), asGiven(separator));
            assert.equal(read !== null, accepted);
            if (accepted)
                assert.equal(read, value);
        });
    }
});

// The reader, on small tables of its own: every kind and escape, and each
// way a table can be unreadable, which must stop it, never drop a line.
const fixtureColumns = { count: 'integer', size: 'number', shown: 'boolean', caption: 'text', raw: 'bytes' };
const fixture = (...lines) => new TextEncoder().encode(lines.map((line) => `${line}\n`).join(''));
const header = 'name\tcount\tsize\tshown\tcaption\traw';

test('the case table reader reads every kind and escape', () => {
    const rows = parseCaseTable(fixture(
        '# a comment, then the columns',
        header,
        'first\t-12\t2.5e-1\ttrue\tКБ \\t\\\\ \\n\t\\xd9\\xab\\x00\\xff',
        '# between cases',
        'a\\x20name\t0\t-7\tfalse\t\t',
        'last\t2147483647\t1.7976931348623157e308\ttrue\t  two blanks, #3\t\\x5c',
    ), 'fixture.tsv', fixtureColumns);
    assert.deepEqual(rows, [
        { name: 'first', values: { count: -12, size: 0.25, shown: true, caption: 'КБ \t\\ \n',
                                   raw: Uint8Array.from([0xd9, 0xab, 0x00, 0xff]) } },
        { name: 'a name', values: { count: 0, size: -7, shown: false, caption: '', raw: new Uint8Array() } },
        { name: 'last', values: { count: 2147483647, size: 1.7976931348623157e308, shown: true,
                                  caption: '  two blanks, #3', raw: Uint8Array.from([0x5c]) } },
    ]);
});

test('the case table reader refuses a malformed table whole', async (t) => {
    const good = 'good\t1\t1\ttrue\tx\tx';
    const unreadable = [
        ['a field too few', [header, good, 'short\t1\t1\ttrue\tx'], 3, '5 fields where the columns are 6'],
        ['a field too many', [header, 'long\t1\t1\ttrue\tx\tx\tx', good], 2, '7 fields'],
        ['a blank line', [header, good, '', good.replace('good', 'again')], 3, 'a blank line'],
        ['a carriage return', [header, `${good}\r`], 2, 'control character (0x0d)'],
        ['an unknown escape', [header, 'bad\t1\t1\ttrue\t\\q\tx'], 2, 'caption: unknown escape \\q'],
        ['a short \\x', [header, 'bad\t1\t1\ttrue\tx\t\\x4'], 2, 'raw: \\x needs two'],
        ['a backslash at the end', [header, 'bad\t1\t1\ttrue\tx\tx\\'], 2, 'raw: a backslash at the end'],
        ['text that is not UTF-8', [header, 'bad\t1\t1\ttrue\t\\xff\tx'], 2, 'caption: a text that is not UTF-8'],
        ['a fraction for an int', [header, 'bad\t1.0\t1\ttrue\tx\tx'], 2, 'count: "1.0" is not an int'],
        ['an int too large', [header, 'bad\t2147483648\t1\ttrue\tx\tx'], 2, 'count: "2147483648"'],
        ['a comma in a number', [header, 'bad\t1\t1,5\ttrue\tx\tx'], 2, 'size: "1,5"'],
        ['a number without integer digits', [header, 'bad\t1\t.5\ttrue\tx\tx'], 2, 'size: ".5"'],
        ['infinity', [header, 'bad\t1\tinf\ttrue\tx\tx'], 2, 'size: "inf"'],
        ['a number too large', [header, 'bad\t1\t1e999\ttrue\tx\tx'], 2, 'size: "1e999"'],
        ['a boolean of another spelling', [header, 'bad\t1\t1\tTrue\tx\tx'], 2, 'shown: "True"'],
        ['a case without a name', [header, '\t1\t1\ttrue\tx\tx'], 2, 'without a name'],
        ['two cases of one name', [header, good, good], 3, 'a second case named "good"'],
        ['columns out of order', ['name\tsize\tcount\tshown\tcaption\traw', good], 1, 'the columns are'],
        ['no columns', ['# only a comment'], 1, 'no line names the columns'],
        ['no cases', [header], 1, 'no cases'],
    ];
    for (const [name, lines, line, message] of unreadable) {
        await t.test(name, () => {
            assert.throws(() => parseCaseTable(fixture(...lines), 'fixture.tsv', fixtureColumns),
                          (error) => error.message.startsWith(`fixture.tsv:${line}: `) && error.message.includes(message));
        });
    }
    await t.test('no newline at the end', () => {
        assert.throws(() => parseCaseTable(new TextEncoder().encode(`${header}\n${good}`), 'fixture.tsv', fixtureColumns),
                      /^Error: fixture.tsv:2: the last line has no newline/);
    });
    await t.test('a line that is not UTF-8', () => {
        const bytes = Uint8Array.from([...fixture(header), ...new TextEncoder().encode('bad\t1\t1\ttrue\t'), 0xff, 0x09, 0x78, 0x0a]);
        assert.throws(() => parseCaseTable(bytes, 'fixture.tsv', fixtureColumns), /^Error: fixture.tsv:2: the line is not UTF-8/);
    });
});
