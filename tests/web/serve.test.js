'use strict';
// scripts/serve-web: the types browsers insist on, revalidation the service worker relies on,
// and nothing outside the site.
const assert = require('node:assert/strict');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const { after, before, test } = require('node:test');
const { serveSite } = require('./harness');

const FILES = [
  { name: 'index.html', type: 'text/html; charset=utf-8' },
  { name: 'busgame.wasm', type: 'application/wasm' },
  { name: 'busgame.data', type: 'application/octet-stream' },
  { name: 'busgame.js', type: 'text/javascript' },
  { name: 'manifest.webmanifest', type: 'application/manifest+json' },
  { name: 'sw.js', type: 'text/javascript' },
];

let dir;
let server;
before(async () => {
  dir = fs.mkdtempSync(path.join(os.tmpdir(), 'busgame-site-'));
  fs.mkdirSync(path.join(dir, 'icons'));
  for (const { name } of FILES) fs.writeFileSync(path.join(dir, name), `contents of ${name}`);
  server = await serveSite(dir);
});
after(async () => {
  await server?.stop();
  fs.rmSync(dir, { recursive: true, force: true });
});

test('each file goes out with its type and asks to be revalidated', async () => {
  for (const { name, type } of FILES) {
    const response = await fetch(new URL(name, server.url));
    assert.equal(response.status, 200, name);
    assert.equal(response.headers.get('content-type'), type, name);
    assert.equal(response.headers.get('cache-control'), 'no-cache', name);
    assert.equal(await response.text(), `contents of ${name}`);
  }
});

test('an unchanged file is answered 304 when revalidated', async () => {
  const first = await fetch(new URL('busgame.wasm', server.url));
  const again = await fetch(new URL('busgame.wasm', server.url),
    { headers: { 'If-Modified-Since': first.headers.get('last-modified') } });
  assert.equal(again.status, 304);
});

// Sent as written: a URL parser would take the dot segments out first.
function statusOf(rawPath) {
  const { hostname, port } = new URL(server.url);
  return new Promise((resolve, reject) => {
    http.get({ hostname, port, path: rawPath }, (response) => {
      response.resume();
      resolve(response.statusCode);
    }).on('error', reject);
  });
}

test('no folder listings and nothing from outside the site', async () => {
  const outside = path.relative('/', dir).split(path.sep).map(() => '..').join('/');
  for (const where of ['/icons/', `/${outside}/etc/passwd`, '/%2e%2e/%2e%2e/etc/passwd', '/missing.txt']) {
    assert.equal(await statusOf(where), 404, where);
  }
});
