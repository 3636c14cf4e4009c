// Reading board dumps in the browser check: the tokens by cell, and swaps that do or do not make a line.
'use strict';

const key = (c, r) => `${c},${r}`;

// Plain coloured tokens, free to move: the only ones a swap is judged on here.
function swappable(cell) {
    return !!cell && cell.kind === 'Token' && cell.trap === 'None';
}

// "c,r" → sprite of every cell that holds a token.
function tokens(dump) {
    const out = {};
    for (const cell of dump.cells) if (cell.kind) out[key(cell.c, cell.r)] = cell.sprite;
    return out;
}

function grid(dump) {
    const g = new Map();
    for (const cell of dump.cells) g.set(key(cell.c, cell.r), cell);
    return g;
}

// The cells of the runs of three or more through (c, r) in `g`, by sprite of plain tokens.
function runsThrough(g, c, r) {
    const here = g.get(key(c, r));
    if (!swappable(here)) return [];
    const same = (cc, rr) => {
        const other = g.get(key(cc, rr));
        return swappable(other) && other.sprite === here.sprite;
    };
    const found = [];
    for (const [dc, dr] of [[1, 0], [0, 1]]) {
        const run = [{c, r}];
        for (let i = 1; same(c + dc * i, r + dr * i); ++i) run.push({c: c + dc * i, r: r + dr * i});
        for (let i = 1; same(c - dc * i, r - dr * i); ++i) run.push({c: c - dc * i, r: r - dr * i});
        if (run.length >= 3) found.push(...run);
    }
    return found;
}

// The cells that would form lines if `move` swapped its two tokens (empty: no line).
function lineAfterSwap(dump, move) {
    const g = grid(dump);
    const a = g.get(key(move.from.c, move.from.r));
    const b = g.get(key(move.to.c, move.to.r));
    g.set(key(move.from.c, move.from.r), {...b, c: move.from.c, r: move.from.r});
    g.set(key(move.to.c, move.to.r), {...a, c: move.to.c, r: move.to.r});
    return [...runsThrough(g, move.from.c, move.from.r), ...runsThrough(g, move.to.c, move.to.r)];
}

// The first swap of two neighbouring plain tokens of different sprites that makes a line
// (makesLine true) or makes none (false); null when there is no such swap.
function findSwap(dump, makesLine) {
    const g = grid(dump);
    for (const cell of dump.cells) {
        if (!swappable(cell)) continue;
        for (const [dc, dr] of [[1, 0], [0, 1]]) {
            const other = g.get(key(cell.c + dc, cell.r + dr));
            if (!swappable(other) || other.sprite === cell.sprite) continue;
            const move = {from: {c: cell.c, r: cell.r}, to: {c: other.c, r: other.r}};
            if ((lineAfterSwap(dump, move).length > 0) === makesLine) return move;
        }
    }
    return null;
}

module.exports = {tokens, findSwap, lineAfterSwap};
