! Reads the five records unf_write.f90 writes from the file named by the first argument and
! prints them, reals as the hexadecimal digits of their bits.
program unf_read
  implicit none
  character(len=256) :: path
  character(len=8) :: t8
  character(len=4) :: t4
  integer :: i, j, a(300), ios
  real :: r
  double precision :: d
  integer(8) :: big
  call get_command_argument(1, path)
  open(10, file=trim(path), form='unformatted', access='sequential', status='old')
  read(10) i, r, d, t8
  print '(I0,1X,Z8.8,1X,Z16.16,1X,A)', i, transfer(r, 0), transfer(d, 0_8), t8
  read(10)
  print '(A)', 'empty'
  read(10) a
  print '(3(I0,1X))', a(1), a(300), sum(a)
  read(10) big, j, r, d
  print '(I0,1X,I0,1X,Z8.8,1X,Z16.16)', big, j, transfer(r, 0), transfer(d, 0_8)
  read(10) t4
  print '(A)', t4
  read(10, iostat=ios) i
  if (ios < 0) print '(A)', 'end'
  close(10)
end program unf_read
