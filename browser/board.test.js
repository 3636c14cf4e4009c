// Checks the check's own board reading on small hand-made boards.
'use strict';

const assert = require('assert');
const test = require('node:test');
const {findSwap, lineAfterSwap, tokens} = require('./board.js');

// A dump from rows of letters: a letter is a plain token of that sprite, '#' a chained one, '.' an
// empty cell.
function board(...rows) {
    const cells = [];
    rows.forEach((row, r) => [...row].forEach((ch, c) => {
        if (ch === '.') cells.push({c, r});
        else if (ch === '#') cells.push({c, r, kind: 'Token', sprite: 'x', trap: 'Chain'});
        else cells.push({c, r, kind: 'Token', sprite: ch, trap: 'None'});
    }));
    return {cells};
}

test('lineAfterSwap finds rows and columns made by either token', () => {
    const cases = [
        {name: 'row made by the moved token', b: board('aab', 'cca'), move: [2, 0, 2, 1], min: 3},
        {name: 'column made by the other token', b: board('ab', 'bc', 'ba'), move: [0, 0, 1, 0], min: 3},
        {name: 'column of four', b: board('ab', 'bc', 'bd', 'be'), move: [0, 0, 1, 0], min: 4},
        {name: 'nothing', b: board('abc', 'cab'), move: [0, 0, 1, 0], min: 0},
    ];
    for (const {name, b, move, min} of cases) {
        const m = {from: {c: move[0], r: move[1]}, to: {c: move[2], r: move[3]}};
        const line = lineAfterSwap(b, m);
        if (min === 0) assert.strictEqual(line.length, 0, name);
        else assert.ok(line.length >= min, `${name}: ${JSON.stringify(line)}`);
    }
});

test('findSwap skips trapped tokens, empty cells and equal sprites', () => {
    // Only (2,0)<->(2,1) makes "aaa" in row 0; the chain at (3,0) never moves.
    const b = board('aab#', 'cca.');
    assert.deepStrictEqual(findSwap(b, true), {from: {c: 2, r: 0}, to: {c: 2, r: 1}});
    const none = findSwap(b, false);
    assert.ok(none && lineAfterSwap(b, none).length === 0);
    assert.strictEqual(findSwap(board('aa', 'aa'), false), null);
    assert.strictEqual(findSwap(board('ab', 'cd'), true), null);
});

test('tokens keys cells that hold a token by column and row', () => {
    assert.deepStrictEqual(tokens(board('a.', '#b')), {'0,0': 'a', '0,1': 'x', '1,1': 'b'});
});
