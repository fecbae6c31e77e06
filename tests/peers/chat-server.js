// A chat server on socket.io 0.9 or 2.x: node chat-server.js --sio 09|2
// [--port N] [--heartbeat ms] [--lifetime s]. Prints PORT, then a line for
// each socket's connection and end.
const http = require('http');
const opts = require('./peer-args')({ sio: '2', heartbeat: '25000' });
const hb = Number(opts.heartbeat);
const server = http.createServer();
let io;
if (opts.sio === '09') {
  io = require('sio09').listen(server, { log: false });
  io.set('transports', ['websocket']);
  io.set('heartbeat interval', hb / 1000);
  io.set('heartbeat timeout', (2 * hb) / 1000);
} else {
  io = require('sio2')(server, { transports: ['websocket'], pingInterval: hb, pingTimeout: 60000 });
}
const clients = opts.sio === '09' ? io.sockets : io;
clients.on('connection', (socket) => {
  opts.say('CONNECT');
  let user = {};
  const enter = (room) => {
    if (socket.room) socket.leave(socket.room);
    socket.room = 'tumbleroo:korea::' + room;
    socket.join(socket.room);
    socket.emit('join', { room: socket.room });
    socket.emit('members', { members: [user.name] });
  };
  socket.on('join', (data) => { user = data || {}; enter('0001'); });
  socket.on('moveRoom', (data) => enter((data || {}).room));
  socket.on('chat', (data) => {
    if (data && data.msg === 'bye') return socket.disconnect(true);
    const line = Object.assign({}, data, { identifier: user.identifier, name: user.name });
    (opts.sio === '09' ? io.sockets.in(socket.room) : io.to(socket.room)).emit('chat', line);
  });
  socket.on('disconnect', (reason) => opts.say('DISCONNECT ' + reason));
  if (opts.sio !== '09') {
    socket.conn.transport.socket.on('close', (code) => opts.say('WSCLOSE ' + code));
  }
});
server.listen(Number(opts.port), '127.0.0.1', () => opts.listening(server));
