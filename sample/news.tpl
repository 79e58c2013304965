[site]
（サイト名）
（URL）
更新チェック=0
<body>
文字コード=自動
</body>
[end]
