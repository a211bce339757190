// Demo portal login: hands a JSON ticket to the launcher through window.external, or
// ends the login through the code-callback address.
(function () {
  'use strict';
  const $ = (id) => document.getElementById(id);

  function status(text, error) {
    $('status').textContent = text;
    $('status').className = error ? 'status error' : 'status';
  }

  function randomHex(bytes) {
    const values = new Uint8Array(bytes);
    crypto.getRandomValues(values);
    return Array.from(values, (v) => v.toString(16).padStart(2, '0')).join('');
  }

  // A stand-in signature: FNV-1a over the signed fields.
  function sign(text) {
    let h = 0x811c9dc5;
    for (let i = 0; i < text.length; ++i) {
      h ^= text.charCodeAt(i);
      h = Math.imul(h, 0x01000193) >>> 0;
    }
    return h.toString(16).padStart(8, '0');
  }

  $('login').addEventListener('submit', (event) => {
    event.preventDefault();
    const uid = $('account').value.trim();
    if (!/^[A-Za-z0-9_]{3,32}$/.test(uid)) {
      status('请输入 3 到 32 位的账号（字母、数字或下划线）。', true);
      $('account').focus();
      return;
    }
    if ($('password').value.length < 6) {
      status('密码至少 6 位。', true);
      $('password').focus();
      return;
    }
    const ticket = { uid: uid, token: randomHex(16), server_id: $('server').value, other: 'pc' };
    ticket.sign = sign([ticket.uid, ticket.token, ticket.server_id, ticket.other].join('|'));
    $('submit').disabled = true;
    status('登录成功，正在启动游戏……');
    // Let the status paint before the launcher takes over.
    setTimeout(() => {
      try {
        window.external.AppLogin(JSON.stringify(ticket));
        status('登录信息已交给启动器。');
      } catch (e) {
        status('请在 Varnosk 启动器中登录。', true);
      }
      $('submit').disabled = false;
    }, 60);
  });

  $('code').addEventListener('click', () => {
    const code = randomHex(6).toUpperCase();
    status('正在验证授权码……');
    location.href = '/plumo/codeCallback.htm?code=' + [code, randomHex(8), 'vkr_portal'].join(',');
  });

  // The form is this script's from here on.
  $('submit').disabled = false;
  $('code').disabled = false;
})();
