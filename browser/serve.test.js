// Checks that the static server maps request paths inside its folder and nothing outside it.
'use strict';

const assert = require('assert');
const path = require('path');
const test = require('node:test');
const {resolveInside} = require('./serve.js');

test('resolveInside keeps requests inside the served folder', () => {
    const root = path.resolve('/srv/web');
    const cases = [
        ['/', path.join(root, 'index.html')],
        ['/index.js?v=2', path.join(root, 'index.js')],
        ['/sub/', path.join(root, 'sub', 'index.html')],
        ['/a%20b.png', path.join(root, 'a b.png')],
        ['/../etc/passwd', null],
        ['/%2e%2e/etc/passwd', null],
        ['/sub/../../web2/x', null],
        ['/%zz', null],
    ];
    for (const [url, want] of cases) assert.strictEqual(resolveInside(root, url), want, url);
});
