// Writes NAME.br and NAME.gz beside every file of the site worth compressing
// (Ogg is compressed already), for servers that send them as they are, and
// prints what the site weighs as served compressed.
//   node compress.js SITE_DIR [CACHE_DIR]
// CACHE_DIR keeps the compressed copies by content, so a file that did not
// change is not compressed again (brotli's best takes a minute for the data).
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const site = process.argv[2];
const cache = process.argv[3];
if (cache) fs.mkdirSync(cache, { recursive: true });

function compressed(bytes) {
  const key = cache && path.join(cache, crypto.createHash('sha256').update(bytes).digest('hex'));
  if (key && fs.existsSync(key + '.br') && fs.existsSync(key + '.gz'))
    return { br: fs.readFileSync(key + '.br'), gz: fs.readFileSync(key + '.gz') };
  const br = zlib.brotliCompressSync(bytes, { params: {
    [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_LGWIN]: 24,
    [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length } });
  const gz = zlib.gzipSync(bytes, { level: 9 });
  if (key) {
    fs.writeFileSync(key + '.br', br);
    fs.writeFileSync(key + '.gz', gz);
  }
  return { br, gz };
}
let raw = 0, served = 0;
function visit(dir) {
  for (const entry of fs.readdirSync(dir).sort()) {
    const file = path.join(dir, entry);
    if (fs.statSync(file).isDirectory()) { visit(file); continue; }
    if (/\.(br|gz)$/.test(entry)) continue;
    const bytes = fs.readFileSync(file);
    raw += bytes.length;
    if (/\.(ogg|png)$/.test(entry)) { served += bytes.length; continue; }
    const { br, gz } = compressed(bytes);
    fs.writeFileSync(file + '.br', br);
    fs.writeFileSync(file + '.gz', gz);
    served += Math.min(br.length, bytes.length);
  }
}
visit(site);
const mb = (n) => (n / 1e6).toFixed(2) + ' MB';
console.log(`site: ${mb(raw)} raw, ${mb(served)} served compressed (brotli)`);
