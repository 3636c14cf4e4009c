// A static file server for the browser build, reachable from this machine only (127.0.0.1).
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');

const TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm',
    '.data': 'application/octet-stream',
    '.json': 'application/json',
    '.png': 'image/png',
    '.svg': 'image/svg+xml',
    '.ico': 'image/x-icon',
};

// Resolves a request path inside `root`, or null when it would leave it.
function resolveInside(root, urlPath) {
    let decoded;
    try {
        decoded = decodeURIComponent(urlPath.split('?')[0]);
    } catch {
        return null;
    }
    if (decoded.endsWith('/')) decoded += 'index.html';
    const full = path.resolve(root, '.' + decoded);
    return full === root || full.startsWith(root + path.sep) ? full : null;
}

// Starts serving `root`; port 0 picks a free one. Resolves to {server, url}.
function startServer(root, port = 0) {
    const base = path.resolve(root);
    const server = http.createServer((req, res) => {
        const file = resolveInside(base, req.url || '/');
        if (!file || (req.method !== 'GET' && req.method !== 'HEAD')) {
            res.writeHead(file ? 405 : 403).end();
            return;
        }
        fs.stat(file, (err, stat) => {
            if (err || !stat.isFile()) {
                res.writeHead(404, {'Content-Type': 'text/plain'}).end('not found\n');
                return;
            }
            res.writeHead(200, {
                'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
                'Content-Length': stat.size,
                // Every build replaces the files; a stale cached .wasm would not match its .js.
                'Cache-Control': 'no-store',
            });
            if (req.method === 'HEAD') res.end();
            else fs.createReadStream(file).pipe(res);
        });
    });
    return new Promise((resolve, reject) => {
        server.once('error', reject);
        server.listen(port, '127.0.0.1', () => {
            resolve({server, url: `http://127.0.0.1:${server.address().port}/`});
        });
    });
}

module.exports = {startServer, resolveInside};

if (require.main === module) {
    const [root, port] = process.argv.slice(2);
    if (!root) {
        console.error('usage: node serve.js FOLDER [PORT]');
        process.exit(2);
    }
    startServer(root, Number(port || 8080)).then(
        ({url}) => console.log(`Serving ${root} at ${url} (Ctrl+C stops)`),
        (err) => {
            console.error(`cannot serve on 127.0.0.1:${port || 8080}: ${err.message}`);
            process.exit(1);
        });
}
