// Just enough engine.io 3 (or socket.io 0.9) to misbehave: node
// silent-server.js --mode M [--port N] [--lifetime s]. Prints every message
// it receives as "RECV <text>".
//   silent: opens, connects the namespace, then never answers;
//   drop:   the same, then destroys the TCP socket after 300 ms (no close frame);
//   big:    the same, then sends one 2 MiB text frame;
//   deaf:   the same, then stops reading, so a close frame gets no answer;
//   hang:   accepts the connection and never answers the probe;
//   refuse: answers the probe with 500;
//   fat:    answers the probe with 200 and an 8 KiB body;
//   mute09: a 0.9 handshake with a 1 s heartbeat time-out, "1::", then silence.
const http = require('http');
const { WebSocketServer } = require('ws');
const opts = require('./peer-args')({ mode: 'silent' });
const server = http.createServer((req, res) => {
  if (opts.mode === 'hang') return;
  if (opts.mode === 'refuse') return res.writeHead(500).end();
  if (opts.mode === 'fat') return res.writeHead(200).end('s:60:60:websocket,' + 'x'.repeat(8192));
  if (opts.mode === 'mute09') return res.writeHead(200).end('s:1:60:websocket');
  res.writeHead(400, { 'Content-Type': 'application/json' });
  res.end('{"code":0,"message":"Transport unknown"}');
});
const wss = new WebSocketServer({ server });
wss.on('connection', (ws, req) => {
  opts.say('CONNECT ' + req.url);
  ws.on('message', (data) => opts.say('RECV ' + data));
  if (opts.mode === 'mute09') return ws.send('1::');
  ws.send('0{"sid":"s","upgrades":[],"pingInterval":200,"pingTimeout":60000}');
  ws.send('40');
  if (opts.mode === 'drop') setTimeout(() => ws._socket.destroy(), 300);
  if (opts.mode === 'deaf') ws._socket.pause();
  if (opts.mode === 'big') ws.send('42["big","' + 'x'.repeat(2 * 1024 * 1024) + '"]');
});
server.listen(Number(opts.port), '127.0.0.1', () => opts.listening(server));
